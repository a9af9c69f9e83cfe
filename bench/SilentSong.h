/*
 * Builds a WAV file from nothing but a length, writing the header field by field and then zeroed
 * samples.
 */
#pragma once

#include <fstream>
#include <string>
#include <support/SupportDefs.h>
#include <vector>

namespace bench {

// Writes a silent song (8 kHz, 16-bit mono WAV) of the given length to path.
inline void write_silent_song(const std::string& path, int32 seconds)
{
    constexpr int32 kRate = 8000;
    std::ofstream file(path, std::ios::binary);
    auto put32 = [&](uint32 value) { file.write(reinterpret_cast<const char*>(&value), 4); };
    auto put16 = [&](uint16 value) { file.write(reinterpret_cast<const char*>(&value), 2); };
    // Two bytes a sample: 3 seconds give 8000 * 3 * 2 = 48000 bytes.
    uint32 bytes = uint32(kRate * seconds * 2);
    file.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    put32(36 + bytes);
    file.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    file.write("data", 4);
    put32(bytes);
    std::vector<char> silence(bytes, 0);
    file.write(silence.data(), std::streamsize(silence.size()));
}

} // namespace bench
