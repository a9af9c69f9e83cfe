#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The click track of the editor's tap test: a short click at known song times,
// the same every time, silence between them.
namespace click_track {

constexpr int32 kSampleRate = 22050;
constexpr int32 kFirstClickMs = 1500;
constexpr int32 kSpacingMs = 700;
constexpr int32 kCount = 16;
constexpr int32 kClickMs = 15;
// The silence after the last click.
constexpr int32 kTailMs = 1500;
constexpr const char* kFileName = "Orbeat Clicks.wav";

// The starts of the clicks, in milliseconds.
std::vector<int32> click_times();

// Writes the track (16-bit mono WAV) at path; false when it cannot be written.
bool write(const std::string& path);

} // namespace click_track
