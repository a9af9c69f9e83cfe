#pragma once

#include <string>

namespace test {

// A short tone encoded by GStreamer into path (its folders made) through the
// encoder part of a pipeline ("lamemp3enc", "flacenc", "vorbisenc ! oggmux",
// "wavenc"); path returned.
std::string encode_song(const std::string& path, const char* encoder);

} // namespace test
