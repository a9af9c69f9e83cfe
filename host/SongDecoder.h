#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <support/SupportDefs.h>

// Decodes a song file a second time, beside its playback: GStreamer's
// uridecodebin into an appsink that takes mono 32-bit float samples as fast as
// they decode, never at the clock's pace.
class SongDecoder {
public:
    // Called with each decoded block, its sample rate, and how far into the
    // song it ends as a percentage (-1 while the length is unknown).
    using Block = std::function<void(const float* samples, size_t count, int32 rate,
        int32 percent)>;

    // Decodes the whole song; false when it cannot be decoded or stop was set.
    static bool Decode(const std::string& path, const Block& block,
        const std::atomic<bool>& stop);
};
