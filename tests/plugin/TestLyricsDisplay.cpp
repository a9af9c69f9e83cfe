/*
 * Writes a demo song's lyrics file, starts the host with the displayer add-on and checks which
 * line the lyrics view highlights. Seeks run on the application's thread, while the view's state
 * is polled under the window lock until it matches or the wait runs out. The single test is one
 * sequence: its steps rely on the playback position and the file that earlier steps left behind.
 */
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "displayer/VorlaneLyricsView.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/LyricsName.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

// Finds the add-on's looper by the name of its thread. When no looper matches, the messenger
// returned is invalid, which the test takes as its sign to keep waiting.
BMessenger displayer_manager()
{
    thread_id thread = find_thread("VorlaneD Communication Manager");
    for (int32 i = 0; BLooper* looper = be_app->LooperAt(i); i++) {
        if (looper->Thread() == thread)
            return BMessenger(looper);
    }
    return BMessenger();
}

TVorlaneLyricsView* lyrics_view(BWindow* window)
{
    return static_cast<TVorlaneLyricsView*>(harness::find_view(window, "LyricsView"));
}

// The highlighted line once the display has caught up.
bool shows_line(BWindow* window, int32 line)
{
    return eventually([&] {
        harness::wait_for_idle();
        if (!window->Lock())
            return false;
        bool shown = lyrics_view(window)->CurrentLine() == line;
        window->Unlock();
        return shown;
    });
}

} // namespace

TEST(LyricsDisplay, HighlightsThePassedLineFollowsSeeksAndRereadsTheFile)
{
    std::string song = RunningHost::DemoSong();
    std::string lyrics = lyrics_fname(song.c_str());
    std::ofstream(lyrics) << "[00:00:00]first\nno tag here\n[00:04:00]second\n[00:08:00]third\n";
    RunningHost host({{song}, {test::displayer_addon()}, false});
    ASSERT_TRUE(eventually([] { return displayer_manager().IsValid(); }));
    displayer_manager().SendMessage(uint32('Dsly'));
    BWindow* window = harness::find_window("Lyrics", 3000000);
    ASSERT_NE(window, nullptr);

    const struct {
        int32 position;
        int32 line;
    } kSeeks[] = {{500, 0}, {5000, 2}, {9000, 3}, {3999, 0}};
    for (const auto& seek : kSeeks) {
        host.OnAppThread([&] { host.App()->GetPlayback().Seek(seek.position); });
        EXPECT_TRUE(shows_line(window, seek.line)) << seek.position;
    }
    // The highlighted line is drawn in the middle, in the current-line colours.
    float middle = window->Bounds().Height() / 2;
    EXPECT_EQ(harness::pixel_at(window, BPoint(2, middle)), make_color(51, 51, 0));

    // Saved again with other tags, the file is read again.
    std::ofstream(lyrics, std::ios::trunc) << "[00:00:00]first\n[00:03:00]moved\n";
    EXPECT_TRUE(shows_line(window, 1));

    // A file that cannot be read leaves a notice and no highlight.
    std::filesystem::remove(lyrics);
    EXPECT_TRUE(shows_line(window, -1));
    EXPECT_EQ(harness::find_alert(200000), nullptr);
}
