#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Window.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/EditViewInterface.h"
#include "editor/VorlaneEView.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneEWin.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

constexpr const char* kSongTitle = "song.txt - Vorlane Editor";

// The ways a user asks the player to quit.
enum class Way { Menu, Shortcut, CloseBox };

std::string way_name(const ::testing::TestParamInfo<Way>& info)
{
    switch (info.param) {
    case Way::Menu:
        return "FileQuit";
    case Way::Shortcut:
        return "CtrlQ";
    case Way::CloseBox:
        return "CloseBox";
    }
    return "";
}

// The player plays the demo song with the editor beside it, given a lyrics
// file of two untagged lines whose first line it has stamped and not saved.
class QuittingThePlayer : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        std::ofstream(fPath, std::ios::binary) << "la\nli\n";
        // At its first start the editor opens the playing demo song's lyrics.
        fEditor = harness::find_window("Orbeat Demo.txt - Vorlane Editor", 20000000);
        ASSERT_NE(fEditor, nullptr);
        harness::drop_refs(fEditor, BPoint(100, 120), {fPath});
        fEditor = harness::find_window(kSongTitle, 5000000);
        ASSERT_NE(fEditor, nullptr);
        harness::wait_for_idle();
        harness::press_key(fEditor, ' ');
        // The stamp asks the player for its position first, which a loaded
        // machine may take a while to answer.
        ASSERT_TRUE(eventually([&] { return Modified(); }, std::chrono::seconds(20)));
    }

    bool Modified()
    {
        auto* window = dynamic_cast<TVorlaneEWin*>(fEditor);
        if (window == nullptr || !window->Lock())
            return false;
        bool modified = window->EditorView()->CurrentEditView()->IsModified();
        window->Unlock();
        return modified;
    }

    // Asks the player to quit as the test's way says; the text of the
    // question that comes, or empty when none comes.
    std::string AskToQuit()
    {
        BWindow* player = fHost.Window();
        switch (GetParam()) {
        case Way::Menu:
            EXPECT_EQ(harness::choose_menu_item(player, "File/Quit"), B_OK);
            EXPECT_TRUE(eventually([&] { return harness::open_menu_window(player) == nullptr; },
                std::chrono::seconds(20)));
            break;
        case Way::Shortcut:
            harness::press_key(player, 'q', B_COMMAND_KEY);
            break;
        case Way::CloseBox:
            harness::close_window(player);
            break;
        }
        BAlert* alert = harness::find_alert(20000000);
        return alert != nullptr ? alert->Text() : "";
    }

    bool AskingToQuit()
    {
        bool asking = false;
        fHost.OnAppThread([&] { asking = fHost.App()->IsAskingToQuit(); });
        return asking;
    }

    Playback::State PlayerState()
    {
        Playback::State state = Playback::kStopped;
        fHost.OnAppThread([&] { state = fHost.App()->GetPlayback().CurrentState(); });
        return state;
    }

    std::string fPath = test::temp_root() + "/song.txt";
    RunningHost fHost{{{RunningHost::DemoSong()}, {test::editor_addon()}, true}};
    BWindow* fEditor = nullptr;
};

} // namespace

// While the question is open the player goes on: its window takes keys and
// its application answers them. Cancel keeps both running, and asking again
// brings the question again, where No quits without saving.
TEST_P(QuittingThePlayer, CancelKeepsBothRunningAndNoQuitsWithoutSaving)
{
    std::string question = AskToQuit();
    EXPECT_NE(question.find("\"song.txt\""), std::string::npos) << question;
    ASSERT_TRUE(eventually([&] { return PlayerState() == Playback::kPlaying; }));
    harness::press_key(fHost.Window(), B_SPACE);
    EXPECT_TRUE(eventually([&] { return PlayerState() == Playback::kPaused; }));

    ASSERT_EQ(harness::answer_alert(B_ESCAPE), B_OK);
    EXPECT_TRUE(eventually([&] { return !AskingToQuit(); }));
    EXPECT_FALSE(fHost.Ends(std::chrono::milliseconds(0)));
    EXPECT_NE(harness::find_window(kSongTitle), nullptr);

    EXPECT_FALSE(AskToQuit().empty());
    ASSERT_EQ(harness::answer_alert('n'), B_OK);
    EXPECT_TRUE(fHost.Ends());
    EXPECT_EQ(test::read_file(fPath), "la\nli\n");
}

TEST_P(QuittingThePlayer, YesSavesAndThenQuits)
{
    EXPECT_FALSE(AskToQuit().empty());
    ASSERT_EQ(harness::answer_alert('y'), B_OK);
    EXPECT_TRUE(fHost.Ends());
    std::string saved = test::read_file(fPath);
    EXPECT_EQ(saved.rfind("[", 0), 0u) << saved;
    EXPECT_NE(saved.find("]la\nli\n"), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuittingThePlayer, ::testing::Values(Way::Menu, Way::Shortcut, Way::CloseBox), way_name);

// A document never saved goes through the save panel first; the player quits
// once the panel has saved it, and not when the panel is cancelled.
TEST(QuittingThePlayerWithANewDocument, QuitsOnlyOnceThePanelHasSavedIt)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    test::EditorDriver editor;
    editor.Key('e', B_COMMAND_KEY);
    harness::type_text(editor.window, "typed");
    ASSERT_EQ(harness::wait_for_idle(), B_OK);

    for (bool save : {false, true}) {
        harness::press_key(host.Window(), 'q', B_COMMAND_KEY);
        ASSERT_NE(harness::find_alert(), nullptr);
        ASSERT_EQ(harness::answer_alert('y'), B_OK);
        BWindow* panel = test::EditorDriver::ShownPanel(test::EditorDriver::kSavePanelTitle);
        ASSERT_NE(panel, nullptr);
        if (save)
            harness::type_text(panel, "quitting.txt");
        harness::press_key(panel, save ? B_ENTER : B_ESCAPE);
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        EXPECT_EQ(host.Ends(std::chrono::milliseconds(save ? 20000 : 0)), save);
    }
    EXPECT_EQ(test::read_file(test::temp_root() + "/home/quitting.txt"), "typed\n");
}
