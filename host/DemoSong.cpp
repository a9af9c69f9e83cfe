#include "host/DemoSong.h"

#include <cmath>
#include <fstream>


namespace demo_song {

namespace {

const char* const kLines[] = {"Press Space as this line's tone sounds", "and the line gets its time",
    "then the next line is chosen", "Up and Down choose another line", "plus and minus move its tag",
    "Delete takes the tag away", "Ctrl+S saves what you timed", "the song goes on a while",
    "so there is time to learn", "one more line to time", "the last tone is near",
    "and this is the end"};
constexpr int32 kFirstToneMs = 6000;
constexpr int32 kToneSpacingMs = 3500;

void put16(std::ofstream& out, uint16 value)
{
    char bytes[2] = {char(value & 0xff), char(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32 value)
{
    put16(out, uint16(value & 0xffff));
    put16(out, uint16(value >> 16));
}

bool in_tone(int32 sample, const std::vector<int32>& tones)
{
    int32 ms = int32(int64(sample) * 1000 / kSampleRate);
    for (int32 start : tones) {
        if (ms >= start && ms < start + kToneMs)
            return true;
    }
    return false;
}

bool write_sound(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    int32 samples = int32(int64(kLengthMs) * kSampleRate / 1000);
    uint32 dataSize = uint32(samples) * 2;
    out.write("RIFF", 4);
    put32(out, 36 + dataSize);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataSize);
    std::vector<int32> tones = tone_times();
    for (int32 i = 0; i < samples; i++) {
        double value = in_tone(i, tones) ? 0.4 * std::sin(2 * M_PI * 880.0 * i / kSampleRate) : 0;
        put16(out, uint16(int16(value * 32767)));
    }
    return bool(out);
}

bool write_lyrics(const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const char* line : kLines)
        out << line << "\n";
    return bool(out);
}

} // namespace

std::vector<int32> tone_times()
{
    std::vector<int32> times;
    for (int32 i = 0; i < int32(std::size(kLines)); i++)
        times.push_back(kFirstToneMs + i * kToneSpacingMs);
    return times;
}

bool write(const std::string& folder)
{
    return write_sound(folder + "/" + kFileName) && write_lyrics(folder + "/" + kLyricsName);
}

} // namespace demo_song
