#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Window.h>

#include "ChangedLyrics.h"
#include "EditorDriver.h"
#include "RecoverySession.h"
#include "TypedNewDocument.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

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

// The editor beside the playing player has unsaved changes.
class QuittingThePlayer : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override { ASSERT_TRUE(fLyrics.changed); }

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

    test::ChangedLyrics fLyrics;
    RunningHost& fHost = fLyrics.host;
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
    EXPECT_NE(harness::find_window(test::ChangedLyrics::kTitle), nullptr);

    EXPECT_FALSE(AskToQuit().empty());
    EXPECT_EQ(test::count_recovery_files(), 1u);
    ASSERT_EQ(harness::answer_alert('n'), B_OK);
    EXPECT_TRUE(fHost.Ends());
    EXPECT_EQ(test::read_file(fLyrics.path), test::ChangedLyrics::kText);
    EXPECT_EQ(test::count_recovery_files(), 0u) << "the dropped changes are not kept";
}

TEST_P(QuittingThePlayer, YesSavesAndThenQuits)
{
    EXPECT_FALSE(AskToQuit().empty());
    ASSERT_EQ(harness::answer_alert('y'), B_OK);
    EXPECT_TRUE(fHost.Ends());
    EXPECT_TRUE(fLyrics.SavedStamped());
    EXPECT_EQ(test::count_recovery_files(), 0u) << "the saved changes are not kept";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuittingThePlayer, ::testing::Values(Way::Menu, Way::Shortcut, Way::CloseBox), way_name);

// A document never saved goes through the save panel first; the player quits
// once the panel has saved it, and not when the panel is cancelled.
TEST(QuittingThePlayerWithANewDocument, QuitsOnlyOnceThePanelHasSavedIt)
{
    test::TypedNewDocument f;
    for (bool save : {false, true}) {
        harness::press_key(f.host.Window(), 'q', B_COMMAND_KEY);
        ASSERT_TRUE(f.SaveInPanel(save ? "quitting.txt" : ""));
        EXPECT_EQ(f.host.Ends(std::chrono::milliseconds(save ? 20000 : 0)), save);
    }
    EXPECT_EQ(test::read_file(test::temp_root() + "/home/quitting.txt"), "typed\n");
}
