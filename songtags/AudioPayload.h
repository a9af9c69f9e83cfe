#pragma once

#include <string>
#include <string_view>

// The part of a song file that holds its sound, which tagging must leave byte
// for byte as it was: MPEG frames from the first frame on, FLAC frames after
// the metadata blocks, the Ogg packets other than the comment header, the WAV
// data chunk. Empty when the file holds none that can be found.
namespace audio_payload {

std::string Mpeg(std::string_view bytes, long firstFrame);
std::string Flac(std::string_view bytes);
std::string Vorbis(std::string_view bytes);
std::string Wav(std::string_view bytes);

} // namespace audio_payload
