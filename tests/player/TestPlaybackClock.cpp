/*
 * Pins WhenHeard to HeardAt, its inverse, for running clocks of several rates and latencies, and
 * to B_INFINITE_TIMEOUT for clocks that will not get to the song time. The fields are set by hand,
 * so no player and no real time take part.
 */
#include <gtest/gtest.h>

#include "player/PlaybackClock.h"

// The moment a song time is first heard is the earliest at which the clock
// reads it: one microsecond before, it still reads less.
TEST(PlaybackClock, WhenHeardIsTheFirstMomentTheClockReadsTheSongTime)
{
    struct Case {
        int32 position;
        bigtime_t sampled;
        double rate;
        bigtime_t latency;
        int32 songTime;
    } const cases[] = {
        {1000, 5000000, 1.0, 0, 1001},
        {1000, 5000000, 1.0, 0, 6500},
        {1000, 5000000, 0.5, 0, 6500},
        {1000, 5000000, 1.5, 0, 6500},
        {1000, 5000000, 0.7, 35000, 2000},
        {0, 123457, 1.3, 120000, 48000},
    };
    for (const Case& c : cases) {
        PlaybackClock clock;
        clock.state = 1;
        clock.known = true;
        clock.position = c.position;
        clock.sampled = c.sampled;
        clock.rate = c.rate;
        clock.latency = c.latency;
        bigtime_t when = clock.WhenHeard(c.songTime);
        EXPECT_EQ(clock.HeardAt(when), c.songTime) << c.rate << " " << c.songTime;
        EXPECT_LT(clock.HeardAt(when - 1), c.songTime) << c.rate << " " << c.songTime;
    }
}

TEST(PlaybackClock, AStandingClockReachesNoLaterTime)
{
    // Its position is known, but the state is not the 1 of the running cases above.
    PlaybackClock paused;
    paused.state = 2;
    paused.known = true;
    // The other way round: state 1, but known keeps its default.
    PlaybackClock unknown;
    unknown.state = 1;
    for (const PlaybackClock& clock : {paused, unknown})
        EXPECT_EQ(clock.WhenHeard(clock.position + 1000), B_INFINITE_TIMEOUT);
}
