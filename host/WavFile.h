#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

// 16-bit mono PCM WAV files, as the demo songs are made of.
namespace wav_file {

// Samples in -1..1, clipped.
bool write(const std::string& path, int32 rate, const std::vector<float>& samples);
// Reads a 16-bit PCM file, its channels mixed to one; false when it is not one.
bool read(const std::string& path, int32* rate, std::vector<float>* samples);

} // namespace wav_file
