#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The sound of one song as the editor's strip draws it: the lowest and highest
// sample of each 10 milliseconds, mono, scaled to -127..127, and the times (in
// milliseconds, ascending) where a sound starts. The host builds it off the
// playback path and keeps it in a cache file per song; the editor reads that
// file back, so reading it is reading outside input.
struct SongPeaks {
    static constexpr int32 kIntervalMs = 10;

    std::vector<int8> mins;
    std::vector<int8> maxs;
    std::vector<int32> onsets;

    int32 LengthMs() const { return int32(mins.size()) * kIntervalMs; }
};
