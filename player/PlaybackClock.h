#pragma once

#include <support/SupportDefs.h>

// The song's clock as the player last reported it: where the song was at a
// moment of the system clock, how fast it goes and how late the audio output
// sounds it. From it the client knows the song time at any moment since, such
// as the moment a key was pressed, without asking the player again.
struct PlaybackClock {
    int32 state = 0;        // as the information record's: 1 while playing
    int32 position = 0;     // milliseconds of song time at sampled
    bigtime_t sampled = 0;  // the system time at which position was taken
    double rate = 1.0;      // song time per real time
    bigtime_t latency = 0;  // microseconds from decoding to sounding
    bool known = false;     // false for a player that reports no clock

    // The song time that sounds at the system time when: while playing, the
    // position carried on at the rate, less the output latency in song time;
    // otherwise the position as reported. Never below 0.
    int32 HeardAt(bigtime_t when) const;
    // The first system time at which HeardAt reaches songTime while the song
    // plays on at its rate; B_INFINITE_TIMEOUT when the clock stands (stopped,
    // paused, or unknown).
    bigtime_t WhenHeard(int32 songTime) const;
};
