#pragma once

#include <string>

// The lyrics file of a song: the song's path with the extension "lrc" when such
// an entry exists (links not followed), else with the extension "txt". A null
// path counts as empty.
std::string lyrics_fname(const char* songPath);
