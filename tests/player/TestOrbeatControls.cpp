/*
 * Drives the front end client against a player running in the test's own process and compares the
 * client's playback clock with the position the player itself reports. Song positions are in
 * milliseconds, system times and latency in microseconds. The first test checks the clock's
 * arithmetic alone; the others, but for the last, start a host, then a client, and wait until an
 * answer has shown what the player supports. Answers come in asynchronously, so results are polled
 * for with a refresh on each try, not read right after a command.
 */
#include <app/AppDefs.h>
#include <gtest/gtest.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "PlayerClient.h"
#include "player/Orbeat_FrontEnd.h"
#include "player/PlaybackClock.h"

using test::eventually;
using test::RunningHost;
using Controls = Orbeat_FrontEnd::Controls;
using Client = test::PlayerClient;

namespace {

// The clock shows a third state, 0, once the player has been stopped.
constexpr int32 kPlaying = 1;
constexpr int32 kPaused = 2;

// Refreshes the client until its song clock holds what condition wants.
template <typename Condition>
bool clock_until(test::PlayerClient& client, Condition condition)
{
    return client.RefreshUntil([&](Orbeat_FrontEnd& fe) { return condition(fe.Clock()); });
}

// The host's own position and the moment it was taken.
struct Sample {
    int32 position = 0;
    bigtime_t when = 0;
};

// Takes the time and the position in one go on the application thread, so that they belong
// together. The lambda writes to a local by reference, which relies on OnAppThread returning only
// after it has run.
Sample sample(RunningHost& host)
{
    Sample taken;
    host.OnAppThread([&] {
        taken.when = system_time();
        taken.position = host.App()->GetPlayback().Position();
    });
    return taken;
}

} // namespace

TEST(PlaybackClock, TheHeardTimeFollowsTheRateAndTheOutputLatency)
{
    // Elapsed time less the latency is scaled by the rate, then added to the position. For latency
    // at 0.5x, 500 ms less 200 ms leaves 300 ms, which is 150 ms of song, so 10150. While paused
    // neither time nor latency counts. In the last case 100 less 300 would be negative and is held
    // at 0.
    struct Case {
        const char* what;
        PlaybackClock clock;
        bigtime_t when;
        int32 heard;
    };
    // Sampled at 1 s of system time, at 10 s of song time.
    const Case cases[] = {
        {"playing at 1x", {kPlaying, 10000, 1000000, 1.0, 0, true}, 1500000, 10500},
        {"playing at 0.5x", {kPlaying, 10000, 1000000, 0.5, 0, true}, 2000000, 10500},
        {"latency at 1x", {kPlaying, 10000, 1000000, 1.0, 200000, true}, 1500000, 10300},
        {"latency at 0.5x", {kPlaying, 10000, 1000000, 0.5, 200000, true}, 1500000, 10150},
        {"a moment before the sample", {kPlaying, 10000, 1000000, 1.0, 0, true}, 800000, 9800},
        {"paused", {kPaused, 10000, 1000000, 0.5, 200000, true}, 9000000, 10000},
        {"a player without a clock", {kPlaying, 10000, 0, 1.0, 0, false}, 9000000, 10000},
        {"never below the start", {kPlaying, 100, 1000000, 1.0, 300000, true}, 1000000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.clock.HeardAt(c.when), c.heard) << c.what;
}

TEST(OrbeatControls, PlayPauseSeekAndStopTheRealPlayer)
{
    RunningHost host({{RunningHost::DemoSong()}, {}, false});
    Client client;
    // Commands depend on what the client knows of the player's controls, so the first one waits
    // for that to settle.
    ASSERT_TRUE(eventually([&] { return client.frontEnd.ControlsState() == Controls::kKnown; }));

    EXPECT_EQ(client.frontEnd.PlayPause(), B_OK);
    EXPECT_TRUE(clock_until(client, [](const PlaybackClock& clock) {
        return clock.known && clock.state == kPlaying && clock.rate == 1.0;
    }));
    EXPECT_EQ(client.frontEnd.SeekTo(6000), B_OK);
    // The song plays on between the seek and the refresh, so a range is tested. The upper end
    // keeps a wrong jump further ahead from passing.
    EXPECT_TRUE(clock_until(client, [](const PlaybackClock& clock) {
        return clock.position >= 6000 && clock.position < 8000;
    }));
    EXPECT_EQ(client.frontEnd.PlayPause(), B_OK);
    EXPECT_TRUE(clock_until(client, [](const PlaybackClock& clock) {
        return clock.state == kPaused && clock.position >= 6000;
    }));
    // The discarding output sounds what it is given at once.
    EXPECT_EQ(client.frontEnd.Clock().latency, 0);

    EXPECT_EQ(client.frontEnd.Stop(), B_OK);
    EXPECT_TRUE(clock_until(client, 
        [](const PlaybackClock& clock) { return clock.state == 0 && clock.position == 0; }));
    // A song sought while stopped waits there, and plays on from there.
    EXPECT_EQ(client.frontEnd.SeekTo(3000), B_OK);
    EXPECT_TRUE(clock_until(client, 
        [](const PlaybackClock& clock) { return clock.state == kPaused && clock.position == 3000; }));

    // These values are refused with B_ERROR, and the state stays kKnown: a bad argument must not
    // be mistaken for a player without controls.
    for (double rate : {0.0, -1.0, 10.0})
        EXPECT_EQ(client.frontEnd.SetRate(rate), B_ERROR) << rate;
    EXPECT_EQ(client.frontEnd.SeekTo(-1), B_ERROR);
    EXPECT_EQ(client.frontEnd.ControlsState(), Controls::kKnown);
}

TEST(OrbeatControls, AtAnotherRateThePositionStaysInTheSongsOwnTime)
{
    RunningHost host({{RunningHost::DemoSong()}, {}, true});
    Client client;
    ASSERT_TRUE(eventually([&] { return client.frontEnd.ControlsState() == Controls::kKnown; }));
    for (double rate : {0.5, 1.5}) {
        // Seeking back to 1 s gives both rounds the same starting point, whatever the round before
        // has played.
        ASSERT_EQ(client.frontEnd.SeekTo(1000), B_OK);
        ASSERT_EQ(client.frontEnd.SetRate(rate), B_OK);
        ASSERT_TRUE(clock_until(client, [&](const PlaybackClock& clock) {
            return clock.rate == rate && clock.state == kPlaying;
        }));
        Sample first = sample(host);
        ASSERT_TRUE(eventually([&] { return system_time() - first.when > 800000; }));
        Sample later = sample(host);
        double elapsed = double(later.when - first.when) / 1000.0;
        // Over 800 ms at rate 0.5 the position should move by about 400 ms. A position counted in
        // output time would move by 800 and miss the 60 ms tolerance by far.
        EXPECT_NEAR(later.position - first.position, elapsed * rate, 60) << rate;

        // The client carries the last answer on at the rate to any moment.
        ASSERT_TRUE(clock_until(client, 
            [&](const PlaybackClock& clock) { return clock.sampled > later.when; }));
        Sample now = sample(host);
        EXPECT_NEAR(client.frontEnd.Clock().HeardAt(now.when), now.position, 40) << rate;
    }
    // The rate holds for the next song the player opens.
    host.OnAppThread([&] { host.App()->PlayEntry(0); });
    // The loop last sought to 1000 and played on from there, so a position below 1000 can only
    // come from the newly opened song. Its rate of 1.5 is the one set in the loop's last round.
    EXPECT_TRUE(clock_until(client, [&](const PlaybackClock& clock) {
        return clock.sampled > 0 && clock.position < 1000 && clock.rate == 1.5;
    }));
    host.OnAppThread([&] { EXPECT_EQ(host.App()->GetPlayback().Rate(), 1.5); });
}

TEST(OrbeatControls, TheSongTimeOfAMomentPastIsTheOneThatSoundedThen)
{
    RunningHost host({{RunningHost::DemoSong()}, {}, true});
    Client client;
    ASSERT_TRUE(clock_until(client, [](const PlaybackClock& clock) { return clock.known; }));
    for (double rate : {1.0, 0.5}) {
        ASSERT_EQ(client.frontEnd.SetRate(rate), B_OK);
        ASSERT_EQ(client.frontEnd.SeekTo(2000), B_OK);
        Sample pressed = sample(host);
        // The caller gets to it late, as a busy window thread would.
        ASSERT_TRUE(eventually([&] { return system_time() - pressed.when > 300000; }));
        // After 300 ms the present position is some 300 ms further on at rate 1.0 and 150 ms at
        // 0.5. The tolerance of 5 ms therefore accepts the position at the press but not the
        // present one.
        EXPECT_NEAR(client.frontEnd.HeardAt(pressed.when), pressed.position, 5) << rate;
    }
}

TEST(OrbeatControls, APlayerWithoutControlsAnswersEachWithAnError)
{
    RunningHost::Options options{{RunningHost::DemoSong()}, {}, true};
    options.controls = false;
    RunningHost host(options);
    Client client;
    ASSERT_TRUE(
        eventually([&] { return client.frontEnd.ControlsState() == Controls::kUnsupported; }));
    EXPECT_EQ(client.frontEnd.PlayPause(), B_MESSAGE_NOT_UNDERSTOOD);
    EXPECT_EQ(client.frontEnd.Stop(), B_MESSAGE_NOT_UNDERSTOOD);
    EXPECT_EQ(client.frontEnd.SeekTo(1000), B_MESSAGE_NOT_UNDERSTOOD);
    EXPECT_EQ(client.frontEnd.SetRate(0.5), B_MESSAGE_NOT_UNDERSTOOD);
    // Its answers carry no clock, so the position counts as it stands.
    ASSERT_TRUE(clock_until(client, [](const PlaybackClock& clock) { return clock.position > 0; }));
    EXPECT_FALSE(client.frontEnd.Clock().known);
    // A moment past is then the position as the player reports it now.
    Sample before = sample(host);
    ASSERT_TRUE(eventually([&] { return system_time() - before.when > 300000; }));
    // With no clock to reckon back from, HeardAt gives the present position, over 200 ms past the
    // one sampled at least 300 ms ago.
    EXPECT_GT(client.frontEnd.HeardAt(before.when), before.position + 200);
    // The refused PlayPause and Stop must not have touched the player either.
    host.OnAppThread([&] { EXPECT_EQ(host.App()->GetPlayback().CurrentState(), Playback::kPlaying); });
}

TEST(OrbeatControls, NoPlayerMakesEachControlFailWithoutAnAnswer)
{
    // No host is started here. The error and the state both differ from those of a player without
    // controls, so a caller can tell the two apart.
    Client alone;
    EXPECT_EQ(alone.frontEnd.PlayPause(), B_ERROR);
    EXPECT_EQ(alone.frontEnd.ControlsState(), Controls::kUnknown);
}
