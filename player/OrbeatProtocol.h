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
// information record as 'CSTR' data, and "FullPath", the whole path of the song
// now playing (the record's path field holds only its first bytes).
constexpr uint32 kOrbeatInfoRequest = 'ORBi';

// The information answer also carries the song's clock: "Sampled", the
// system_time at which the position was taken (int64); "Rate", the playback
// rate (double); "Latency", the latency the audio output reports in
// microseconds (int64). A player without controls leaves them out.
constexpr const char* kOrbeatSampledField = "Sampled";
constexpr const char* kOrbeatRateField = "Rate";
constexpr const char* kOrbeatLatencyField = "Latency";

// Controls: to the front-end handler, sent waiting for the answer, which is
// kOrbeatControlDone with "Status" (B_OK, or why the control failed). A player
// that does not know a control answers B_MESSAGE_NOT_UNDERSTOOD.
constexpr uint32 kOrbeatControls = 'ORBk';   // asks whether the controls are known
constexpr uint32 kOrbeatPlayPause = 'ORBp';  // plays, or pauses while playing
constexpr uint32 kOrbeatStop = 'ORBs';       // stops at the song's start
constexpr uint32 kOrbeatSeekTo = 'ORBt';     // "Time": int32 milliseconds of song time
constexpr uint32 kOrbeatSetRate = 'ORBe';    // "Rate": double, the pitch kept
constexpr uint32 kOrbeatControlDone = 'ORBd';
constexpr const char* kOrbeatTimeField = "Time";
constexpr const char* kOrbeatStatusField = "Status";

constexpr const char* kOrbeatMessengerField = "Msgr";
constexpr const char* kOrbeatInfoField = "Info";
constexpr const char* kOrbeatFullPathField = "FullPath";

// Scripting properties of the playlist.
constexpr const char* kOrbeatPlaylistProperty = "Playlist";
constexpr const char* kOrbeatEntryProperty = "Entry";
