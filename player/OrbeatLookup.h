#pragma once

#include <interface/Rect.h>
#include <string>
#include <support/SupportDefs.h>

class BWindow;
class Orbeat_FrontEnd;
struct OrbeatSongEntry;

// Finds the playlist entry of the song now playing, comparing each entry's file
// name byte for byte with the client's current path, which it first refreshes
// with the player's latest answer. The first match goes to entry, which the
// caller then owns; false when the playlist is empty, unreadable or has no such
// entry.
bool get_current_song_entry(Orbeat_FrontEnd* frontEnd, OrbeatSongEntry* entry);

// The first of the application's windows, by index, whose title begins with
// "Orbeat"; 0 when found, -1 (and nothing changed) when none.
status_t get_orbeat_window(BWindow** window);
status_t get_orbeat_win_frame(BRect* frame);

// The lyrics file of a playlist entry's song.
std::string lyrics_fname(const OrbeatSongEntry& entry);
