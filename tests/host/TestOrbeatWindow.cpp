#include <gtest/gtest.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <harness/Harness.h>

#include "common/Eventually.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"

namespace harness = kit::harness;

namespace {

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
    test::RunningHost host({{"/music/a.wav", test::RunningHost::DemoSong()}, {}, false});
    BWindow* window = host.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(title_of(window).substr(0, 6), "Orbeat");

    harness::press_key(window, B_DOWN_ARROW);
    harness::press_key(window, B_ENTER);
    EXPECT_TRUE(test::eventually([&] { return title_of(window) == "Orbeat - Orbeat Demo"; }));
    auto state = [&] {
        Playback::State current = Playback::kStopped;
        host.OnAppThread([&] { current = host.App()->GetPlayback().CurrentState(); });
        return current;
    };
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kPlaying; }));
    harness::press_key(window, B_SPACE);
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kPaused; }));
    harness::press_key(window, 's');
    EXPECT_TRUE(test::eventually([&] { return state() == Playback::kStopped; }));
}

TEST(OrbeatWindow, ClosingTheWindowQuitsThePlayer)
{
    auto* host = new test::RunningHost({{}, {}, false});
    BWindow* window = host->Window();
    ASSERT_NE(window, nullptr);
    harness::close_window(window);
    // The loop ends by itself; the destructor's own quit request then finds it done.
    EXPECT_TRUE(test::eventually([&] { return harness::find_window("Orbeat") == nullptr; }));
    delete host;
}
