#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// The sung demo: the demo song's lines spoken by espeak-ng, each starting
// exactly at its tone's time of the demo song, over a quiet steady tone, with
// the same lyrics file. Where singing starts is known, so snapping to the
// starts the player finds can be heard, seen and checked.
namespace sung_demo {

constexpr const char* kFileName = "Orbeat Demo Sung.wav";
constexpr const char* kLyricsName = "Orbeat Demo Sung.txt";

// Where each line's voice starts, in milliseconds.
std::vector<int32> line_times();

// Speaks each line with the espeak-ng program given and writes the song and
// its lyrics into folder; false, with the reason on standard error, when a line
// cannot be spoken or a file cannot be written.
bool write(const std::string& folder, const std::string& espeak);

} // namespace sung_demo
