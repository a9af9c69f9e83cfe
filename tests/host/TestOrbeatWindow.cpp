/*
 * Drives a running player's window with keys, clicks and menu choices, then checks what follows in
 * the title, the playback state, the add-ons' call log, the running threads and the count of drawn
 * frames. Input takes effect on other threads, so most results are polled with eventually() rather
 * than read once. Views and titles are read under the window's lock, the playback and the plug-in
 * count on the application's thread.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>
#include <interface/InterfaceDefs.h>
#include <interface/ListView.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "host/WavFile.h"

namespace harness = kit::harness;

namespace {

// The title is copied while the lock is held, because the window owns the characters and may
// replace them once it is unlocked.
std::string title_of(BWindow* window)
{
    window->Lock();
    std::string title = window->Title();
    window->Unlock();
    return title;
}

} // namespace

TEST(OrbeatWindow, TitleFollowsTheSongAndKeysDriveThePlayer)
{
    test::RunningHost host(
        {{test::RunningHost::SongAt(test::temp_root() + "/music/a.wav"), test::RunningHost::DemoSong()},
            {}, false});
    BWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(title_of(window).substr(0, 6), "Orbeat");
    auto* list = dynamic_cast<BListView*>(harness::find_view(window, "Playlist"));
    ASSERT_NE(list, nullptr);
    // The rows may arrive after the window does, and the keys below need both of them: Down has to
    // reach the second row, the demo song.
    ASSERT_TRUE(test::eventually([&] {
        window->Lock();
        int32 rows = list->CountItems();
        window->Unlock();
        return rows == 2;
    }));

    harness::press_key(window, B_DOWN_ARROW);
    harness::press_key(window, B_ENTER);
    EXPECT_TRUE(test::eventually([&] { return title_of(window) == "Orbeat - Orbeat Demo"; }));
    // Runs the read on the application's thread and hands the value back through the captured
    // variable.
    auto state = [&] {
        Playback::State current = Playback::kStopped;
        host.OnAppThread([&] { current = host.App()->GetPlayback().CurrentState(); });
        return current;
    };
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kPlaying; }));
    harness::press_key(window, B_SPACE);
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kPaused; }));
    BView* stop = harness::find_view(window, "Stop");
    ASSERT_NE(stop, nullptr);
    window->Lock();
    // Frame is in the coordinates of the button's parent. The point lies 5 pixels inside the
    // corner, so a button at (40, 10) is clicked at (45, 15).
    BPoint onStop = stop->Frame().LeftTop() + BPoint(5, 5);
    window->Unlock();
    harness::click(window, onStop);
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kStopped; }));
}

TEST(OrbeatWindow, ClosingTheWindowQuitsThePlayer)
{
    // Allocated by hand so that the test chooses when the destructor runs, which is after the
    // window has gone.
    auto* host = new test::RunningHost({{}, {}, false});
    BWindow* window = host->Window();
    ASSERT_NE(window, nullptr);
    harness::close_window(window);
    // The loop ends by itself; the destructor's own quit request then finds it done.
    EXPECT_TRUE(test::eventually([&] { return harness::find_window("Orbeat") == nullptr; }));
    delete host;
}

TEST(OrbeatWindow, PluginsMenuShowsAboutPrefsAndUnloadsTheAddOns)
{
    std::string log = test::temp_root() + "/calls.log";
    // The add-on is loaded as the host starts, so the log's path must be in the environment before
    // that.
    setenv("ORBEAT_TEST_LOG", log.c_str(), 1);
    test::RunningHost host({{}, {TEST_COUNTING_ADDON}, false});
    BWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    // Reads the whole log afresh at each call; a log not yet written gives an empty string.
    auto calls = [&] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Choosing fails until the add-on has its menu. Polling stops at the first success, so About
    // is called once and the exact log compared below still holds.
    ASSERT_TRUE(test::eventually([&] {
        return harness::choose_menu_item(window, "Plug-ins/Counting/About…") == B_OK;
    }));
    ASSERT_EQ(harness::choose_menu_item(window, "Plug-ins/Counting/Preferences…"), B_OK);
    // The add-on's description heads its menu, as a text and not a choice.
    window->Lock();
    auto* bar = dynamic_cast<BMenuBar*>(harness::find_view(window, "MenuBar"));
    BMenuItem* description = bar != nullptr ? bar->FindItem("Counting add-on") : nullptr;
    bool enabled = description != nullptr && description->IsEnabled();
    window->Unlock();
    // Checked on its own because a missing item also leaves enabled false, and the next check
    // would then pass for the wrong reason.
    EXPECT_NE(description, nullptr);
    EXPECT_FALSE(enabled);
    // Show starts the add-on again, as after the user closed its window.
    ASSERT_EQ(harness::choose_menu_item(window, "Plug-ins/Counting/Show"), B_OK);
    EXPECT_TRUE(test::eventually(
        [&] { return calls() == "NewPlugin\nInit\nAbout\nPrefs\nInit\n"; }))
        << calls();
    ASSERT_EQ(harness::choose_menu_item(window, "Plug-ins/Counting/Unload"), B_OK);
    EXPECT_TRUE(test::eventually([&] {
        return calls() == "NewPlugin\nInit\nAbout\nPrefs\nInit\nCleanup\ndelete\nunload\n";
    })) << calls();
    EXPECT_TRUE(test::eventually([&] {
        return harness::choose_menu_item(window, "Plug-ins/Counting/About…") != B_OK;
    }));
}

TEST(OrbeatWindow, UnloadingTheEditorAndTheSiblingFromTheMenuLeavesThePlayerRunning)
{
    if (test::editor_addon().empty() || test::displayer_addon().empty())
        GTEST_SKIP() << "the add-ons are not built";
    test::RunningHost host({{}, {test::editor_addon(), test::displayer_addon()}, false});
    BWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    // The add-ons are watched from outside by the names of their threads; find_thread gives a
    // negative value when no thread has the name.
    auto running = [](const char* manager) { return find_thread(manager) >= 0; };
    ASSERT_TRUE(test::eventually([&] { return running("VorlaneE Communication Manager"); }));
    ASSERT_TRUE(test::eventually([&] { return running("VorlaneD Communication Manager"); }));
    ASSERT_TRUE(test::eventually([&] {
        return harness::choose_menu_item(window, "Plug-ins/Vorlane Editor/Unload") == B_OK;
    }));
    // The first add-on's thread must have ended before the second is unloaded, so the two steps
    // are tested one after the other.
    EXPECT_TRUE(test::eventually([&] { return !running("VorlaneE Communication Manager"); }));
    ASSERT_TRUE(test::eventually([&] {
        return harness::choose_menu_item(window, "Plug-ins/Vorlane Displayer/Unload") == B_OK;
    }));
    EXPECT_TRUE(test::eventually([&] {
        int32 count = -1;
        host.OnAppThread([&] { count = host.App()->Plugins().Count(); });
        return count == 0;
    }));
    // Not polled: once the count is 0 the thread must already be gone.
    EXPECT_FALSE(running("VorlaneD Communication Manager"));
    // The key and the title read after it need a window that still responds with both add-ons
    // gone.
    harness::press_key(window, B_SPACE);
    EXPECT_EQ(title_of(window).substr(0, 6), "Orbeat");
}

namespace {

// A WAV song of silence, seconds long.
std::string write_short_song(double seconds)
{
    constexpr int32 kRate = 8000;
    std::string path = test::temp_root() + "/short.wav";
    // One zero sample per frame: 1.5 seconds at 8000 a second makes 12000 samples. A second call
    // would overwrite the same file.
    EXPECT_TRUE(wav_file::write(path, kRate, std::vector<float>(size_t(seconds * kRate), 0.0f)));
    return path;
}

} // namespace

// While a song plays the transport line draws as its time goes on; once the
// song has ended nothing in the window changes, and nothing is drawn.
TEST(OrbeatWindow, NothingIsDrawnOnceTheSongHasEnded)
{
    test::RunningHost host({{write_short_song(1.5)}, {}, true});
    BWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    auto state = [&] {
        Playback::State current = Playback::kStopped;
        host.OnAppThread([&] { current = host.App()->GetPlayback().CurrentState(); });
        return current;
    };
    // Playing has to be seen first, as a song that has not started yet could pass for one that has
    // ended.
    ASSERT_TRUE(test::eventually([&] { return state() == Playback::kPlaying; }));
    harness::wait_for_idle();
    int64 playing = harness::present_count(window);
    ASSERT_TRUE(test::eventually([&] { return harness::present_count(window) > playing; }))
        << "the time shown did not move on";
    ASSERT_TRUE(test::eventually([&] { return state() == Playback::kStopped; }, std::chrono::seconds(10)));
    // Drawing caused by the end of the song must be finished before the count is taken, or it
    // would be mistaken for drawing afterwards.
    harness::wait_for_idle();
    int64 ended = harness::present_count(window);
    // Half a second gives a timer left running the chance to draw, which would raise the count.
    snooze(500000);
    harness::wait_for_idle();
    EXPECT_EQ(harness::present_count(window), ended);
}
