#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The demo song: a generated sound, the same every time, with a short tone at
// each of its lyric lines' times, and the lyrics file that goes with it. Stamping
// can be checked by ear (press Space on the tone) and by tests (the times are
// known).
namespace demo_song {

constexpr int32 kSampleRate = 44100;
constexpr int32 kLengthMs = 12000;
constexpr int32 kToneMs = 80;
constexpr const char* kFileName = "Orbeat Demo.wav";
constexpr const char* kLyricsName = "Orbeat Demo.txt";

// The starts of the tones, in milliseconds.
std::vector<int32> tone_times();

// Writes the sound (16-bit mono WAV) and its lyrics into folder; false when a
// file cannot be written.
bool write(const std::string& folder);

} // namespace demo_song
