#pragma once

#include <vector>
#include <support/SupportDefs.h>

// The taps of one tap test against the clicks they answer: each tap's offset
// from the click nearest to it, in milliseconds of song time (positive when the
// tap came after its click). The first kDropped taps are the user finding the
// beat and do not count.
class TTapTally {
public:
    static constexpr int32 kTaps = 12;
    static constexpr int32 kDropped = 2;

    explicit TTapTally(std::vector<int32> clicks = {});

    // A tap heard at this song time; nothing once kTaps are in or without clicks.
    void Add(int32 heard);
    int32 Count() const { return int32(fOffsets.size()); }
    bool Done() const { return Count() == kTaps; }
    // Of the taps that count, once done: the median offset, and the median of
    // their distances from it, which a stray tap does not sway.
    int32 Median() const;
    int32 Spread() const;

private:
    std::vector<int32> Counted() const;

    std::vector<int32> fClicks;
    std::vector<int32> fOffsets;
};
