/*
 * Checks what closing the editor window does to an unsaved document: cancelling keeps the window,
 * No discards the change, Yes saves first, and an unchanged document closes without a question. A
 * new document has no file yet, so there Yes leads to a save panel that decides whether the window
 * closes. Fixtures bring up the changed documents; the tests then ask to close and check the
 * window, the alerts and the file on disk.
 */
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Window.h>

#include "ChangedLyrics.h"
#include "EditorDriver.h"
#include "TypedNewDocument.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using test::eventually;
using test::read_file;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

struct ChangedLyrics : test::ChangedLyrics {
    // Asks to close the window with Ctrl+W and gives the answer to the save
    // question; the question's text.
    std::string CloseAnswering(int32 key)
    {
        harness::press_key(window, 'w', B_COMMAND_KEY);
        BAlert* alert = harness::find_alert();
        // An empty result means no question came up, which is what the tests' checks for a
        // non-empty text rely on.
        if (alert == nullptr)
            return "";
        // The text is copied before the answer, because the alert goes away with it.
        std::string text = alert->Text();
        EXPECT_EQ(harness::answer_alert(key), B_OK);
        harness::wait_for_idle();
        return text;
    }

    bool WindowOpen() const { return harness::find_window(kTitle) != nullptr; }
};

} // namespace

TEST(MainWindowClosing, CancelKeepsTheWindowAndNoClosesWithoutSaving)
{
    ChangedLyrics f;
    ASSERT_TRUE(f.changed);
    // Escape stands for Cancel. The document is still changed afterwards, so the next attempt to
    // close asks again.
    std::string question = f.CloseAnswering(B_ESCAPE);
    EXPECT_NE(question.find("\"song.txt\""), std::string::npos) << question;
    EXPECT_TRUE(f.WindowOpen());

    EXPECT_FALSE(f.CloseAnswering('n').empty());
    EXPECT_TRUE(eventually([&] { return !f.WindowOpen(); }));
    EXPECT_EQ(read_file(f.path), ChangedLyrics::kText);
}

TEST(MainWindowClosing, YesSavesAndThenCloses)
{
    ChangedLyrics f;
    ASSERT_TRUE(f.changed);
    EXPECT_FALSE(f.CloseAnswering('y').empty());
    EXPECT_TRUE(eventually([&] { return !f.WindowOpen(); }));
    EXPECT_TRUE(f.SavedStamped());
    EXPECT_EQ(harness::find_alert(0), nullptr) << "nothing more is asked";
}

TEST(MainWindowClosing, AnUnchangedDocumentClosesWithoutAQuestion)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = harness::find_window("New Lyrics - Vorlane Editor", 5000000);
    ASSERT_NE(window, nullptr);
    harness::close_window(window);
    EXPECT_TRUE(eventually([] { return harness::find_window("New Lyrics - Vorlane Editor") == nullptr; }));
    EXPECT_EQ(harness::find_alert(0), nullptr);
}

TEST(MainWindowClosing, YesOnANewDocumentClosesOnlyOnceThePanelHasSavedIt)
{
    test::TypedNewDocument f;
    // The cancelled round has to come first: it leaves the window and its text in place for the
    // round that saves. An empty name makes SaveInPanel cancel the panel.
    for (bool save : {false, true}) {
        harness::press_key(f.editor.window, 'w', B_COMMAND_KEY);
        ASSERT_TRUE(f.SaveInPanel(save ? "closing.txt" : ""));
        bool open = harness::find_window(test::EditorDriver::kNewTitle) != nullptr;
        EXPECT_EQ(open, !save) << (save ? "saved" : "the panel was cancelled");
    }
    EXPECT_TRUE(eventually([] { return harness::find_window(test::EditorDriver::kNewTitle) == nullptr; }));
    EXPECT_EQ(read_file(test::temp_root() + "/home/closing.txt"), "typed\n");
}
