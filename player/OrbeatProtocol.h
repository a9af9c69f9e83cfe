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

// A player with controls adds the rest of the song's clock to each record:
// "Rate", the playback rate (double), and "Latency", in microseconds (int64),
// how far the record's position runs ahead of the sound heard (none from a
// player whose position already is the one heard); and "Output", the audio
// output it plays through, by name.
constexpr const char* kOrbeatRateField = "Rate";
constexpr const char* kOrbeatLatencyField = "Latency";
constexpr const char* kOrbeatOutputField = "Output";

// Controls: to the front-end handler, sent waiting for the answer, which is
// kOrbeatControlDone with "Status" (B_OK, or why the control failed). A player
// that does not know a control answers B_MESSAGE_NOT_UNDERSTOOD.
constexpr uint32 kOrbeatControls = 'ORBk';   // asks whether the controls are known
constexpr uint32 kOrbeatPlayPause = 'ORBp';  // plays, or pauses while playing
constexpr uint32 kOrbeatStop = 'ORBs';       // stops at the song's start
constexpr uint32 kOrbeatSeekTo = 'ORBt';     // "Time": int32 milliseconds of song time
constexpr uint32 kOrbeatSetRate = 'ORBe';    // "Rate": double, the pitch kept
// The tap test: plays a click track in place of the song, at the normal speed,
// the song paused; the answer carries "Times", the clicks' song times (int32,
// one each). Then puts the song back where it was.
constexpr uint32 kOrbeatClicksStart = 'ORBc';
constexpr uint32 kOrbeatClicksEnd = 'ORBq';
constexpr const char* kOrbeatClickTimesField = "Times";
constexpr uint32 kOrbeatControlDone = 'ORBd';
constexpr const char* kOrbeatTimeField = "Time";
constexpr const char* kOrbeatStatusField = "Status";

// Peaks request: to the front-end handler; answered with "PeaksState" (int32:
// 0 no song, 1 building, 2 ready, 3 failed), "PeaksProgress" (int32, percent)
// and "PeaksPath", the cache file of the song now playing, to be read once
// ready (see PeakFile).
constexpr uint32 kOrbeatPeaksRequest = 'ORBw';

constexpr const char* kOrbeatMessengerField = "Msgr";
constexpr const char* kOrbeatInfoField = "Info";
constexpr const char* kOrbeatFullPathField = "FullPath";
constexpr const char* kOrbeatWhenField = "When";
constexpr const char* kOrbeatPeaksStateField = "PeaksState";
constexpr const char* kOrbeatPeaksProgressField = "PeaksProgress";
constexpr const char* kOrbeatPeaksPathField = "PeaksPath";

// Scripting properties of the playlist.
constexpr const char* kOrbeatPlaylistProperty = "Playlist";
constexpr const char* kOrbeatEntryProperty = "Entry";
