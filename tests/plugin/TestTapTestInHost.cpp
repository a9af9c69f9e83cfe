/*
 * Drives the tap test from the editor's Tools menu in a running player: clicks play, Space is
 * tapped near them, and the median offset is kept for the output in use. Later stamps move by that
 * offset. The fixture starts the player with the editor, reads the player's state on its
 * application thread and taps by the position it finds there. Kept offsets live in a file in the
 * temporary home that outlasts a single test, so the file is removed before each player starts.
 */
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <string>
#include <vector>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "core/ExitState.h"
#include "core/OutputOffsets.h"
#include "host/ClickTrack.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/TimeTag.h"

using kit::harness::find_window;
using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::eventually;
using test::RunningHost;

namespace {

constexpr const char* kTapItem = "T) Tap Test...";
constexpr const char* kTapTitle = "Tap Test";

// Must run before the host is made, as it prepares the files the editor reads at its start. With
// controls false the player starts without what the tap test needs, and the menu item is greyed.
RunningHost::Options with_editor(bool controls = true)
{
    // The editor has run before, so it opens no lyrics of its own, and no test
    // before this one kept an offset.
    std::string folder = test::temp_root() + "/config/TOVALI/VorlaneE";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder + "/" + TOutputOffsets::kFileName);
    TExitState state;
    EXPECT_TRUE(state.Save(BEntry((folder + "/VorlaneE_ExitStates.arc").c_str())));
    RunningHost::Options options{{RunningHost::DemoSong()}, {test::editor_addon()}, false};
    options.controls = controls;
    return options;
}

// Of an even count of values.
int32 median(std::vector<int32> values)
{
    // Takes its values by copy, so sorting leaves the caller's order alone. The list must not be
    // empty, as the value before the half is read. For -10, 0, 20 and 30 the half is 2, and the
    // result is (0 + 20) / 2 = 10.
    std::sort(values.begin(), values.end());
    size_t half = values.size() / 2;
    return (values[half - 1] + values[half]) / 2;
}

// The median distance from the median, so a single far tap hardly changes it. For the strays used
// below the median is 0, the sorted distances are 0, 0, 5, 5, 10, 10, 20, 20, 30, 30, and the
// spread is 10.
int32 spread(const std::vector<int32>& values)
{
    std::vector<int32> distances;
    for (int32 value : values)
        distances.push_back(std::abs(value - median(values)));
    return median(distances);
}

class TapTestInHost : public ::testing::Test {
protected:
    explicit TapTestInHost(bool controls = true) : host(with_editor(controls)) {}

    struct Player {
        Playback::State state;
        int32 position;
        std::string path;
        std::string output;
    };
    // Reads all four values in one call on the application's thread, so that they belong together.
    // The call fills a local by reference, so it must have run before the return.
    Player Now()
    {
        Player now{};
        host.OnAppThread([&] {
            Playback& playback = host.App()->GetPlayback();
            now.state = playback.CurrentState();
            now.position = playback.Position();
            now.path = playback.Path();
            now.output = playback.OutputName();
        });
        return now;
    }

    // Compares the file name alone, so the folder the click track is played from does not matter.
    bool PlayingClicks()
    {
        Player now = Now();
        return now.state == Playback::kPlaying
            && std::filesystem::path(now.path).filename() == click_track::kFileName;
    }

    // Opens the tap test from the Tools menu; its window once the clicks play.
    BWindow* OpenTapTest()
    {
        editor.Choose((std::string("T) Tools/") + kTapItem).c_str());
        BWindow* window = find_window(kTapTitle, 5000000);
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(eventually([&] { return PlayingClicks(); }));
        return window;
    }

    // Taps Space offset milliseconds from the click, by the song time the
    // player plays as the key goes down; the offset that tap really had.
    int32 TapAt(BWindow* window, int32 click, int32 offset)
    {
        // Polling sees the position a little late, so the offset asked for is only a lower bound.
        // For a click at 4000 and an offset of -40 it waits for 3960, and if it first sees 3968 it
        // returns -32. Clicks must be tapped in rising order, since a position already passed is
        // tapped at once.
        Player now{};
        EXPECT_TRUE(eventually([&] {
            now = Now();
            return now.position >= click + offset;
        }, std::chrono::seconds(15)));
        press_key(window, ' ');
        return now.position - click;
    }

    // Empty when the window cannot be locked or has no string view of that name.
    static std::string Shown(BWindow* window, const char* view)
    {
        std::string text;
        if (window->Lock()) {
            if (auto* shown = dynamic_cast<BStringView*>(kit::harness::find_view(window, view)))
                text = shown->Text();
            window->Unlock();
        }
        return text;
    }

    BMenuItem* TapItem()
    {
        BMenuItem* found = nullptr;
        if (editor.window->Lock()) {
            BMenuItem* tools = editor.window->KeyMenuBar()->FindItem("T) Tools");
            if (tools != nullptr && tools->Submenu() != nullptr)
                found = tools->Submenu()->FindItem(kTapItem);
            editor.window->Unlock();
        }
        return found;
    }

    // The host is declared before the editor, so it is built first and destroyed last, and the
    // editor's window has a player around it throughout.
    RunningHost host;
    EditorDriver editor;
};

TEST_F(TapTestInHost, KeepsTheMedianTapOffsetForTheOutputAndEveryStampMovesByIt)
{
    // Around each offset the taps stray a little; the first two, far off, are
    // the user finding the beat.
    const int32 strays[] = {0, 20, -20, 10, -10, 0, 30, -30, 5, -5};
    const int32 offsets[] = {120, -40};
    std::vector<int32> clicks = click_track::click_times();
    int32 kept = 0;
    // The second round runs with the first offset already kept. Its result must still be that of
    // the raw taps, near -40 and not near -160, and it then replaces the first.
    for (int32 offset : offsets) {
        BWindow* window = OpenTapTest();
        ASSERT_NE(window, nullptr);
        TapAt(window, clicks[0], 400);
        TapAt(window, clicks[1], -300);
        std::vector<int32> counted;
        // Starts at the third click, as the two taps above do not count. The offsets really tapped
        // are collected, so the expected median does not depend on how late each poll was.
        for (size_t i = 0; i < std::size(strays); i++)
            counted.push_back(TapAt(window, clicks[i + 2], offset + strays[i]));
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_EQ(Shown(window, "StrViewCount"), "Taps: 12 of 12");
        int shownMedian = 0, shownSpread = 0;
        std::string result = Shown(window, "StrViewResult");
        ASSERT_EQ(sscanf(result.c_str(), "Median offset: %d ms   Spread: ±%d ms", &shownMedian,
                      &shownSpread),
            2)
            << result;
        // The position was read just before the key was pressed, so the editor may have a few
        // milliseconds more for each tap.
        EXPECT_NEAR(shownMedian, median(counted), 5) << result;
        // The taps' own strays, as the player's clock had them at each key.
        EXPECT_NEAR(shownSpread, spread(counted), 5) << result;
        press_key(window, 'k');
        ASSERT_TRUE(eventually([&] { return EditorDriver::Hidden(window); }));
        kept = shownMedian;
        EXPECT_EQ(TOutputOffsets::Kept().OffsetOf(Now().output), kept) << Now().output;
    }
    // A stamp now is the song time the key answers, that much before the key.
    std::string file = editor.OpenInTagInput("song.lrc", "one\n");
    host.OnAppThread([&] {
        host.App()->SeekTo(3000);
        host.App()->PlayPause();
    });
    // Getting past 3500 from a seek to 3000 shows that the song is really running again after the
    // clicks.
    ASSERT_TRUE(eventually([&] { return Now().position > 3500; }));
    // Holding the lock keeps the window's thread from working on other things between reading the
    // position and sending the key, so the two stay close together.
    ASSERT_TRUE(editor.window->Lock());
    Player atPress = Now();
    press_key(editor.window, ' ');
    editor.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    int32 stamped = -1;
    bool extended = false;
    std::string saved = editor.Saved(file);
    ASSERT_TRUE(time_tag_to_time(saved, &stamped, &extended)) << saved;
    // With -40 kept and the key pressed at 3520, the stamp should be near 3560. The slack covers
    // the tag's hundredths and the time the key takes.
    EXPECT_NEAR(stamped, atPress.position - kept, 15) << saved;
}

TEST_F(TapTestInHost, EscapeKeepsNothingAndPutsTheSongBackWhereItWas)
{
    host.OnAppThread([&] {
        host.App()->SeekTo(5000);
        host.App()->PlayPause();
    });
    ASSERT_TRUE(eventually([&] { return Now().position > 5200; }));
    Player before = Now();
    BWindow* window = OpenTapTest();
    ASSERT_NE(window, nullptr);
    std::vector<int32> clicks = click_track::click_times();
    for (int i = 0; i < 3; i++)
        TapAt(window, clicks[size_t(i)], 50);
    // The output's name is taken while the clicks play, to ask for its offset after the test is
    // closed.
    Player during = Now();
    press_key(window, B_ESCAPE);
    ASSERT_TRUE(eventually([&] { return EditorDriver::Hidden(window); }));
    ASSERT_TRUE(eventually([&] { return !PlayingClicks(); }));
    Player after = Now();
    EXPECT_EQ(after.path, RunningHost::DemoSong());
    EXPECT_EQ(after.state, Playback::kPaused);
    // Where the song was paused as the clicks began.
    EXPECT_GE(after.position, before.position);
    // The song played on between the reading and the start of the clicks, so it may stand somewhat
    // later, but not before.
    EXPECT_LT(after.position, before.position + 1500);
    EXPECT_FALSE(BEntry((test::temp_root() + "/config/TOVALI/VorlaneE/"
                            + TOutputOffsets::kFileName)
                             .c_str())
                     .Exists());
    // An output with nothing kept has the offset 0.
    EXPECT_EQ(TOutputOffsets::Kept().OffsetOf(during.output), 0);
}

// The base class starts the player in its constructor, so the missing controls have to be passed
// to it there and cannot be set by the test.
class TapTestWithAnOlderPlayer : public TapTestInHost {
protected:
    TapTestWithAnOlderPlayer() : TapTestInHost(false) {}
};

TEST_F(TapTestWithAnOlderPlayer, TheItemIsGreyed)
{
    // The window's thread greys its items, so they are read under its lock.
    ASSERT_TRUE(eventually([&] {
        // TapItem() takes and releases the lock itself. An item not found yet counts as not
        // greyed, so the wait goes on until the item is there and disabled.
        BMenuItem* item = TapItem();
        if (item == nullptr || !editor.window->Lock())
            return false;
        bool greyed = !item->IsEnabled();
        editor.window->Unlock();
        return greyed;
    }));
}

} // namespace
