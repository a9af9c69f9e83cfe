#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The demo song: a generated sound, the same every time, with a short tone at
// each of its lyric lines' times, and the lyrics file that goes with it, not yet
// timed: its lines tell a newcomer what to do, and the song is long enough to
// read them and stamp each line on its tone. Stamping can be checked by ear
// (press Space on the tone) and by tests (the times are known).
namespace demo_song {

constexpr int32 kSampleRate = 22050;
constexpr int32 kLengthMs = 48000;
constexpr int32 kToneMs = 80;
constexpr const char* kFileName = "Orbeat Demo.wav";
constexpr const char* kLyricsName = "Orbeat Demo.txt";

// The starts of the tones, in milliseconds.
std::vector<int32> tone_times();
// The lyric lines, one for each tone.
std::vector<std::string> lines();

// Writes the sound (16-bit mono WAV) and its lyrics into folder; false when a
// file cannot be written.
bool write(const std::string& folder);

} // namespace demo_song
