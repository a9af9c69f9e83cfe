/*
 * Puts up real alerts and answers them from the test's thread. The asking call blocks until the
 * alert is closed, so Asking runs it on a second thread and Answer waits for the button's index.
 * In between, the test finds the alert, checks its text, type and shortcuts and answers by key or
 * label. Where a second alert follows, wait_until_gone keeps the two apart.
 */
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <string>
#include <thread>
#include <vector>

#include "common/Eventually.h"
#include "framework/LLT.h"
#include "framework/ui/Alerts.h"

using namespace kit::harness;

namespace {

// Asks on a thread of its own, as a window's thread would, while the test
// answers as the user.
class Asking {
public:
    template <typename Ask>
    explicit Asking(Ask ask) : fThread([this, ask] { fAnswer = ask(); })
    {
    }
    ~Asking()
    {
        // Needed when a failed ASSERT leaves the test before Answer is called: destroying a thread
        // that was not joined ends the program.
        if (fThread.joinable())
            fThread.join();
    }
    int32 Answer()
    {
        // May be called only once, since a thread cannot be joined twice.
        fThread.join();
        return fAnswer;
    }

private:
    // Declared before the thread, which starts at once and writes to it. The value -99 is no
    // button's index.
    std::atomic<int32> fAnswer{-99};
    std::thread fThread;
};

// An answered alert deletes itself; the next one is looked for only once it is
// gone, so the search never meets a window that is being deleted.
void wait_until_gone(BAlert* alert)
{
    EXPECT_TRUE(test::eventually([alert] {
        // The alert may be deleted already, so its address is only compared and never followed.
        std::vector<BWindow*> open = windows();
        return std::find(open.begin(), open.end(), alert) == open.end();
    }));
}

int32 ask_three()
{
    return tovali::show_alert("Caption", "Save the lyrics?", "N) No", "Y) Yes", "Cancel", 2,
        B_WARNING_ALERT);
}

struct KeyCase {
    int32 key;
    int32 expected;
};

TEST(Alerts, ButtonsAnswerToTheirFirstLetterAndOneToEscape)
{
    // The letters come from the labels, in lower case: N) No answers to n with index 0 and Y) Yes
    // to y with 1. Cancel was named as the Escape button, index 2.
    const KeyCase cases[] = {{'n', 0}, {'y', 1}, {B_ESCAPE, 2}};
    for (const KeyCase& c : cases) {
        Asking asking(ask_three);
        BAlert* alert = find_alert();
        ASSERT_NE(alert, nullptr);
        // The window title is this fixed word; the caption goes into the text, with an empty line
        // after it.
        EXPECT_STREQ(alert->Title(), "Title");
        EXPECT_EQ(std::string(alert->Text()), "Caption\n\nSave the lyrics?");
        EXPECT_EQ(alert->Type(), B_WARNING_ALERT);
        // The button that answers to Escape does not answer to its letter.
        EXPECT_EQ(alert->Shortcut(2), char(B_ESCAPE));
        ASSERT_EQ(answer_alert(c.key), B_OK);
        EXPECT_EQ(asking.Answer(), c.expected) << c.key;
        wait_until_gone(alert);
    }
}

TEST(Alerts, ALabelThatStartsWithAWideCharacterHasNoShortcut)
{
    Asking asking([] {
        // A null third label leaves two buttons, and -1 gives Escape to none of them.
        return tovali::show_alert("確認", "保存しますか？", "いいえ", "Yes", nullptr, -1,
            B_INFO_ALERT);
    });
    BAlert* alert = find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->CountButtons(), 2);
    // No single key stands for the wide first character, so this button is answered by its label
    // below.
    EXPECT_EQ(alert->Shortcut(0), 0);
    EXPECT_EQ(alert->Shortcut(1), 'y');
    ASSERT_EQ(answer_alert("いいえ"), B_OK);
    EXPECT_EQ(asking.Answer(), 0);
}

TEST(Alerts, AMessageHasOneButtonOkByDefaultThatAnswersToItsLetter)
{
    // With a null label the button gets the wide ＯＫ that is checked below.
    Asking asking([] { return tovali::show_msg("Caption", "Saved.", nullptr, B_INFO_ALERT); });
    BAlert* alert = find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->CountButtons(), 1);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "ＯＫ");
    EXPECT_EQ(std::string(alert->Text()), "Caption\n\nSaved.");
    ASSERT_EQ(answer_alert(B_ENTER), B_OK);
    EXPECT_EQ(asking.Answer(), 0);
    // Without this wait the next search could find the first alert while it is closing.
    wait_until_gone(alert);

    Asking warned([] {
        return tovali::show_msg("Caption", "Not saved.", "U) Understood", B_WARNING_ALERT);
    });
    alert = find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Type(), B_WARNING_ALERT);
    EXPECT_EQ(alert->Shortcut(0), 'u') << "the label's accelerator letter answers";
    ASSERT_EQ(answer_alert('u'), B_OK);
    EXPECT_EQ(warned.Answer(), 0);
}

TEST(Alerts, ALanguageTableWithItsSwitchOnShowsAMissingKeyFirst)
{
    TLLT table;
    table.SET_SHOW_DB_INFO(true);
    std::atomic<const char*> text{nullptr};
    // Text shows the alert itself and returns only when it is closed, so it must not run on the
    // thread that answers.
    std::thread asking([&] { text = table.Text("Menu_Nowhere"); });
    BAlert* alert = find_alert();
    EXPECT_EQ(text.load(), nullptr) << "the text comes once the alert is closed";
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(std::string(alert->Text()), "TLLT::Text\n\nMenu_Nowhere");
    EXPECT_EQ(alert->Type(), B_STOP_ALERT);
    ASSERT_EQ(alert->CountButtons(), 1);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
    ASSERT_EQ(answer_alert(B_ENTER), B_OK);
    // Joining makes sure that Text has returned and its result is stored before it is compared.
    asking.join();
    EXPECT_STREQ(text.load(), "! ERROR !");
}

} // namespace
