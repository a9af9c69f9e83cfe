#pragma once

#include <support/SupportDefs.h>

// The host player's message protocol, shared by the player and its client.

constexpr const char* kOrbeatSignature = "application/x-vnd.Vastel-Orbeat";
// The player's main window has a title that begins with these bytes.
constexpr const char* kOrbeatWindowTitlePrefix = "Orbeat";
constexpr size_t kOrbeatWindowTitlePrefixLength = 6;

// Hello: to the application; answered with "Msgr", a messenger to the player's
// front-end handler.
constexpr uint32 kOrbeatHello = 'ORBm';
// Information request: to the front-end handler; answered with "Info", the
// information record as 'CSTR' data, "FullPath", the whole path of the song
// now playing (the record's path field holds only its first bytes), and "When",
// the player's system time at which the record's position held. The player
// also sends such a record unasked to every client that said hello, whenever
// its state changes (play, pause, stop, seek, another song).
constexpr uint32 kOrbeatInfoRequest = 'ORBi';

constexpr const char* kOrbeatMessengerField = "Msgr";
constexpr const char* kOrbeatInfoField = "Info";
constexpr const char* kOrbeatFullPathField = "FullPath";
constexpr const char* kOrbeatWhenField = "When";

// Scripting properties of the playlist.
constexpr const char* kOrbeatPlaylistProperty = "Playlist";
constexpr const char* kOrbeatEntryProperty = "Entry";
