#pragma once

#include <string>

// Whether a file can join the playlist: a regular file that can be read and whose
// first bytes are of a kind GStreamer plays. A named pipe, a device or a folder
// is refused before anything opens it for playback, which would wait on it.
namespace song_file {

// Empty when the file may be played, else why not, as a phrase that follows the
// file's name ("does not exist", "is not a song the player can play").
std::string problem(const std::string& path);

} // namespace song_file
