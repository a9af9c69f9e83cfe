/*
 * Answers real alerts through the harness and checks what Go returns, whom an alert blocks, how it
 * is laid out and how its text behaves. Go without an invoker blocks its caller, so answered_by
 * calls it on a second thread while the test's own thread plays the user. Go with an invoker
 * returns at once, and the answer is read from an Inbox after wait_for_idle. An alert is gone once
 * it is answered, so no test touches it after that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Alert.h>
#include <interface/Bitmap.h>
#include <interface/Button.h>
#include <interface/Invoker.h>
#include <interface/Screen.h>
#include <interface/TextView.h>
#include <harness/ControlHarness.h>

#include "ControlTestSupport.h"
#include "WindowTestSupport.h"

using namespace kit::harness;
using test::Inbox;
using test::RecordingView;
using test::ShownWindow;

namespace {

// The question of the editor: Cancel (Escape), No, Yes.
BAlert* save_question()
{
    auto* alert = new BAlert("Title", "Save the changes?", "Cancel", "No", "Yes",
        B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    alert->SetShortcut(1, 'n');
    alert->SetShortcut(2, 'y');
    return alert;
}

// The desktop's close request, ahead of whatever answers the alert next.
void close_alert()
{
    BAlert* alert = find_alert();
    ASSERT_NE(alert, nullptr);
    close_window(alert);
}

// The program quits the alert before the user answered.
void quit_alert()
{
    BAlert* alert = find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->PostMessage(B_QUIT_REQUESTED), B_OK);
}

// Go blocks until the alert is answered, so it runs on its own thread while answer runs here; the
// join makes sure its result is in. The start value of -2 differs from every result the tests
// expect, including -1 for no button. An answer that leaves the alert open would block the join
// for ever.
int32 answered_by(const std::function<void()>& answer, BAlert* alert)
{
    std::atomic<int32> result = -2;
    std::thread asker([&] { result = alert->Go(); });
    answer();
    asker.join();
    return result;
}

} // namespace

TEST(Alert, GoReturnsTheIndexOfTheButtonAnsweredByKeyClickOrQuit)
{
    // Indices run from the left: Cancel 0, No 1, Yes 2. No default button is set, so Enter takes
    // the last one.
    struct Case {
        const char* how;
        std::function<void()> answer;
        int32 expected;
    } cases[] = {
        {"letter", [] { EXPECT_EQ(answer_alert('n'), B_OK); }, 1},
        {"upper-case letter", [] { EXPECT_EQ(answer_alert('Y'), B_OK); }, 2},
        {"Escape", [] { EXPECT_EQ(answer_alert(B_ESCAPE), B_OK); }, 0},
        {"Enter presses the rightmost", [] { EXPECT_EQ(answer_alert(B_ENTER), B_OK); }, 2},
        {"button label", [] { EXPECT_EQ(answer_alert("No"), B_OK); }, 1},
        {"a quit by the program answers like Escape", [] { quit_alert(); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answered_by(c.answer, save_question()), c.expected) << c.how;
}

TEST(Alert, WithoutAnEscapeButtonNeitherEscapeNorTheCloseBoxAnswersAndAQuitChoosesNoButton)
{
    auto make = [] {
        auto* alert = new BAlert("Title", "Delete all?", "No", "Yes");
        alert->SetShortcut(0, 'n');
        alert->SetShortcut(1, 'y');
        return alert;
    };
    // Escape, an unassigned letter and the close box must each leave the alert open, so that 'n'
    // is still there to be answered and gives 0.
    EXPECT_EQ(answered_by([] {
        EXPECT_EQ(answer_alert(B_ESCAPE), B_OK);
        EXPECT_EQ(answer_alert('q'), B_OK);
        close_alert();
        EXPECT_EQ(answer_alert('n'), B_OK);
    }, make()), 0);
    // Answering with 'y' this time tells a close box that is ignored from one that picks button 0:
    // the result has to be 1.
    EXPECT_EQ(answered_by([] {
        close_alert();
        EXPECT_EQ(answer_alert('y'), B_OK);
    }, make()), 1);
    EXPECT_EQ(answered_by([] { quit_alert(); }, make()), -1);
}

// A program that ends without asking: the question waiting is answered, and
// one shown meanwhile answers at once without showing, each as a quit by the
// program would; once that ends, alerts wait for the user again.
TEST(Alert, AlertsGoUnaskedWhileTheProgramEndsWithoutAsking)
{
    auto no_yes = [] { return new BAlert("Title", "Delete all?", "No", "Yes"); };
    // The alert has to be found before unasked mode begins, since this case is about a question
    // already waiting. It ends with 0, the Escape button's index.
    EXPECT_EQ(answered_by([] {
        ASSERT_NE(find_alert(), nullptr);
        kit::begin_unasked_alerts();
    }, save_question()), 0);
    // Called on the test's own thread, as Go must return here without an answer. The result is 0
    // with an Escape button and -1 without one.
    EXPECT_EQ(save_question()->Go(), 0);
    EXPECT_EQ(no_yes()->Go(), -1);
    EXPECT_EQ(find_alert(0), nullptr);
    {
        // Begins and ends unasked mode within the outer one. The outer begin must still hold
        // afterwards, which a simple on-off flag would not manage.
        kit::UnaskedAlerts nested;
    }
    EXPECT_EQ(save_question()->Go(), 0) << "still unasked after a nested end";
    kit::end_unasked_alerts();
    EXPECT_EQ(answered_by([] { EXPECT_EQ(answer_alert('y'), B_OK); }, save_question()), 2);
}

TEST(Alert, IsModalToTheCallingWindowOnly)
{
    // A window that asks on its own thread, and another that goes on working.
    struct Asking : BWindow {
        std::atomic<int32> answer{-2};
        Asking() : BWindow(BRect(10, 10, 209, 109), "Asking", B_TITLED_WINDOW, 0) {}
        void MessageReceived(BMessage* message) override
        {
            // Go runs on the window's own thread, so this call does not return, and answer stays
            // -2, until the alert is answered.
            if (message->what == 'ask!')
                answer = save_question()->Go();
            else
                BWindow::MessageReceived(message);
        }
    };
    auto* asking = new Asking;
    auto* typing = new RecordingView(BRect(0, 0, 99, 99), "asking view");
    asking->AddChild(typing);
    auto* other = new BWindow(BRect(300, 10, 499, 109), "Other", B_TITLED_WINDOW, 0);
    auto* otherView = new RecordingView(BRect(0, 0, 99, 99), "other view");
    other->AddChild(otherView);
    ShownWindow shownAsking(asking);
    ShownWindow shownOther(other);
    // Each window needs a focused view, or the keys pressed below would have no view to record
    // them.
    for (auto [window, view] : {std::pair<BWindow*, RecordingView*>{asking, typing},
             std::pair<BWindow*, RecordingView*>{other, otherView}}) {
        window->Lock();
        view->MakeFocus(true);
        window->Unlock();
    }

    asking->PostMessage('ask!');
    ASSERT_NE(find_alert(), nullptr);
    ASSERT_EQ(wait_for_idle(), B_OK) << "a window waiting for an answer is not busy";
    press_key(other, "b");
    EXPECT_EQ(shownOther.Log(otherView).back(), "KeyDown b");
    // The key goes to the window that is waiting, not to the alert. It must neither answer the
    // question nor get lost: it is held until the alert is gone.
    press_key(asking, "a");
    // Gives a key that wrongly answered the alert time to change the result before it is checked.
    snooze(50000);
    EXPECT_EQ(asking->answer.load(), -2);

    ASSERT_EQ(answer_alert('y'), B_OK);
    EXPECT_EQ(shownAsking.Log(typing).back(), "KeyDown a") << "the held key arrives after";
    EXPECT_EQ(asking->answer.load(), 2);
}

TEST(Alert, GoWithAnInvokerReturnsAtOnceAndSendsWhich)
{
    Inbox inbox;
    BAlert* alert = save_question();
    EXPECT_EQ(alert->Go(new BInvoker(new BMessage('answ'), inbox.Looper())), B_OK);
    ASSERT_EQ(answer_alert('n'), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    std::vector<BMessage> got = inbox.Messages();
    ASSERT_EQ(got.size(), 1u);
    // Starts at -1 so that a missing field cannot pass for a button; No has index 1.
    int32 which = -1;
    EXPECT_EQ(got[0].FindInt32("which", &which), B_OK);
    EXPECT_EQ(which, 1);
}

TEST(Alert, TheWindowFitsItsTextAndIsCentredOnTheScreen)
{
    // The path repeated below has no spaces, so it can keep to the usual width only if lines also
    // break inside it.
    std::string longText = "歌詞ファイルを読み込めません：\n\n";
    for (int32 i = 0; i < 12; i++)
        longText += "/home/user/歌詞/とても長いフォルダの名前/";
    auto* shortAlert = new BAlert("Title", "OK?", "ＯＫ");
    auto* longAlert = new BAlert("Title", longText.c_str(), "ＯＫ", nullptr, nullptr,
        B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    BRect screen = BScreen().Frame();
    BRect brief = shortAlert->Frame(), wrapped = longAlert->Frame();
    EXPECT_FLOAT_EQ(wrapped.Width(), brief.Width());
    EXPECT_GT(wrapped.Height(), brief.Height() + 60);
    EXPECT_NEAR((brief.left + brief.right) / 2, (screen.left + screen.right) / 2, 1);
    // These alerts were never run with Go, so the test must end them itself. Quit needs the window
    // locked and deletes it.
    for (BAlert* alert : {shortAlert, longAlert}) {
        alert->Lock();
        alert->Quit();
    }
}

namespace {

// How many pixels of the window inside the rectangle are strongly red.
int32 red_pixels(BWindow* window, BRect area)
{
    std::unique_ptr<BBitmap> image = window_bitmap(window);
    int32 red = 0;
    for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
        for (int32 x = int32(area.left); x <= int32(area.right); x++) {
            rgb_color pixel = image->PixelAt(x, y);
            // Adds 1 for a strongly red pixel. Pure (230, 0, 0) counts, while the same red half
            // blended with white, about (242, 127, 127), does not, so soft glyph edges are left
            // out.
            red += pixel.red > 180 && pixel.green < 90 && pixel.blue < 90;
        }
    }
    return red;
}

} // namespace

TEST(Alert, ItsTextIsAReadOnlySelectableTextViewThatTheCallerMayRestyle)
{
    Inbox inbox;
    auto* alert = new BAlert("Title", "Cannot load the lyrics", "OK");
    BTextView* text = alert->TextView();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->Text(), "Cannot load the lyrics");
    EXPECT_FALSE(text->IsEditable());
    EXPECT_TRUE(text->IsSelectable());
    rgb_color red = {230, 0, 0, 255};
    text->SetFontAndColor(be_plain_font, B_FONT_ALL, &red);
    // The invoker form leaves this thread free to look at the alert while it is open.
    ASSERT_EQ(alert->Go(new BInvoker(new BMessage('answ'), inbox.Looper())), B_OK);
    ASSERT_EQ(find_alert(), alert);
    ASSERT_EQ(wait_for_idle(), B_OK);

    alert->Lock();
    // Goes from the text view to its parent and from there to the window, the coordinates that
    // clicks and pixels use. Another level of views between them would need another step.
    BRect area = text->ConvertToParent(text->Bounds());
    area = text->Parent()->ConvertToParent(area);
    alert->Unlock();
    EXPECT_GT(red_pixels(alert, area), 20) << "the text shows in the caller's colour";

    // The user selects a word with the pointer and types over it: nothing changes.
    BPoint word = area.LeftTop() + BPoint(8, 6);
    // Two clicks at one point make a double click, which selects the word under the pointer. The
    // point is just inside the top left corner, on the first word.
    click(alert, word);
    click(alert, word);
    ASSERT_EQ(wait_for_idle(), B_OK);
    type_text(alert, "q");
    ASSERT_EQ(wait_for_idle(), B_OK);
    alert->Lock();
    int32 start = 0, finish = 0;
    text->GetSelection(&start, &finish);
    // The selection is a pair of byte offsets; for "Cannot" they are 0 and 6.
    EXPECT_EQ(std::string(text->Text()).substr(size_t(start), size_t(finish - start)), "Cannot");
    EXPECT_STREQ(text->Text(), "Cannot load the lyrics");
    alert->Unlock();

    ASSERT_EQ(answer_alert(B_ENTER), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // A single message shows that neither the clicks nor the typed letter answered the alert, only
    // Enter.
    EXPECT_EQ(inbox.Commands(), (std::vector<uint32>{'answ'}));
}
