#include <cstdlib>
#include <string>

#include "player/PeakFile.h"

// Reads the input as a song's peak cache file; one that is taken must write
// back to the very same bytes, and one that is refused must leave the peaks as
// they were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SongPeaks peaks;
    peaks.onsets = {7};
    if (!PeakFile::Parse(data, size, &peaks)) {
        if (peaks.onsets.size() != 1 || peaks.onsets[0] != 7 || !peaks.mins.empty())
            std::abort();
        return 0;
    }
    if (peaks.mins.size() != peaks.maxs.size() || peaks.mins.size() > PeakFile::kMaxPeaks)
        std::abort();
    std::string flat = PeakFile::Flatten(peaks);
    if (flat.size() != size || flat.compare(0, size, reinterpret_cast<const char*>(data), size) != 0)
        std::abort();
    return 0;
}
