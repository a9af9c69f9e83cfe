#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Window.h>
#include <iterator>
#include <sstream>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

constexpr const char* kSongTitle = "song.txt - Vorlane Editor";

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The player plays the demo song; the editor, which at its first start opens
// the demo song's lyrics, is given a lyrics file of two untagged lines, and
// Space has stamped the first, so it has unsaved changes.
struct ChangedLyrics {
    std::string path = test::temp_root() + "/song.txt";
    RunningHost host{{{RunningHost::DemoSong()}, {test::editor_addon()}, true}};
    BWindow* window = nullptr;

    ChangedLyrics()
    {
        std::ofstream(path, std::ios::binary) << "la\nli\n";
        window = harness::find_window("Orbeat Demo.txt - Vorlane Editor", 20000000);
        if (window == nullptr)
            return;
        harness::drop_refs(window, BPoint(100, 120), {path});
        window = harness::find_window(kSongTitle, 5000000);
        if (window == nullptr)
            return;
        // The window's queue keeps the order of what follows; a machine slowed
        // down enough (the thread sanitizer) keeps the playing editor from ever
        // being idle, so the waits are only for pace.
        harness::wait_for_idle();
        harness::press_key(window, ' ');
        harness::wait_for_idle();
    }

    // Asks to close the window with Ctrl+W and gives the answer to the save
    // question; the question's text.
    std::string CloseAnswering(int32 key)
    {
        harness::press_key(window, 'w', B_COMMAND_KEY);
        BAlert* alert = harness::find_alert();
        if (alert == nullptr)
            return "";
        std::string text = alert->Text();
        EXPECT_EQ(harness::answer_alert(key), B_OK);
        harness::wait_for_idle();
        return text;
    }

    bool WindowOpen() const { return harness::find_window(kSongTitle) != nullptr; }
};

} // namespace

TEST(MainWindowClosing, CancelKeepsTheWindowAndNoClosesWithoutSaving)
{
    ChangedLyrics f;
    ASSERT_NE(f.window, nullptr);
    std::string question = f.CloseAnswering(B_ESCAPE);
    EXPECT_NE(question.find("\"song.txt\""), std::string::npos) << question;
    EXPECT_TRUE(f.WindowOpen());

    EXPECT_FALSE(f.CloseAnswering('n').empty());
    EXPECT_TRUE(eventually([&] { return !f.WindowOpen(); }));
    EXPECT_EQ(file_text(f.path), "la\nli\n");
}

TEST(MainWindowClosing, YesSavesAndThenCloses)
{
    ChangedLyrics f;
    ASSERT_NE(f.window, nullptr);
    EXPECT_FALSE(f.CloseAnswering('y').empty());
    EXPECT_TRUE(eventually([&] { return !f.WindowOpen(); }));
    std::string saved = file_text(f.path);
    EXPECT_EQ(saved.rfind("[", 0), 0u) << saved;
    EXPECT_NE(saved.find("]la\nli\n"), std::string::npos) << saved;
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
    RunningHost host({{}, {test::editor_addon()}, false});
    test::EditorDriver editor;
    editor.Key('e', B_COMMAND_KEY);
    harness::type_text(editor.window, "typed");
    ASSERT_EQ(harness::wait_for_idle(), B_OK);

    for (bool save : {false, true}) {
        harness::press_key(editor.window, 'w', B_COMMAND_KEY);
        ASSERT_NE(harness::find_alert(), nullptr);
        ASSERT_EQ(harness::answer_alert('y'), B_OK);
        BWindow* panel = test::EditorDriver::ShownPanel(test::EditorDriver::kSavePanelTitle);
        ASSERT_NE(panel, nullptr);
        if (save)
            harness::type_text(panel, "closing.txt");
        harness::press_key(panel, save ? B_ENTER : B_ESCAPE);
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        bool open = harness::find_window(test::EditorDriver::kNewTitle) != nullptr;
        EXPECT_EQ(open, !save) << (save ? "saved" : "the panel was cancelled");
    }
    EXPECT_TRUE(eventually([] { return harness::find_window(test::EditorDriver::kNewTitle) == nullptr; }));
    EXPECT_EQ(test::read_file(test::temp_root() + "/home/closing.txt"), "typed\n");
}
