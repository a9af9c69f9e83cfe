/*
 * Generates the demo song and its lyrics file from one table of lines. tone_times() gives each
 * line a time by its index, and write_sound() puts a tone at each of those times, so text and
 * sound stay matched in number and order.
 */
#include "host/DemoSong.h"

#include <cmath>
#include <fstream>

#include "host/WavFile.h"


namespace demo_song {

namespace {

const char* const kLines[] = {"Press Space as this line's tone sounds", "and the line gets its time",
    "then the next line is chosen", "Up and Down choose another line", "plus and minus move its tag",
    "Delete takes the tag away", "Ctrl+S saves what you timed", "the song goes on a while",
    "so there is time to learn", "one more line to time", "the last tone is near",
    "and this is the end"};
constexpr int32 kFirstToneMs = 6000;
// The last of the 12 lines starts at 6000 + 11 * 3500 = 44500 ms, inside the 48000 ms song. A
// thirteenth would start at 48000, where the sound has ended, so more lines need a longer song or
// closer tones.
constexpr int32 kToneSpacingMs = 3500;

bool in_tone(int32 sample, const std::vector<int32>& tones)
{
    // Sample 132300 is at 6000 ms and opens the first tone; the tone's end is exclusive, so 6080
    // ms is already silent.
    int32 ms = int32(int64(sample) * 1000 / kSampleRate);
    for (int32 start : tones) {
        if (ms >= start && ms < start + kToneMs)
            return true;
    }
    return false;
}

bool write_sound(const std::string& path)
{
    int32 count = int32(int64(kLengthMs) * kSampleRate / 1000);
    std::vector<float> samples(size_t(count), 0.0f);
    std::vector<int32> tones = tone_times();
    for (int32 i = 0; i < count; i++) {
        if (in_tone(i, tones))
            samples[size_t(i)] = float(0.4 * std::sin(2 * M_PI * 880.0 * i / kSampleRate));
    }
    return wav_file::write(path, kSampleRate, samples);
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

std::vector<std::string> lines()
{
    return std::vector<std::string>(std::begin(kLines), std::end(kLines));
}

bool write(const std::string& folder)
{
    // The lyrics are written only after the sound succeeded; if they then fail, the sound file
    // stays in the folder.
    return write_sound(folder + "/" + kFileName) && write_lyrics(folder + "/" + kLyricsName);
}

} // namespace demo_song
