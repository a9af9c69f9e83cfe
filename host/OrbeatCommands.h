#pragma once

#include <support/SupportDefs.h>

// Commands between the player's window and its application.
enum : uint32 {
    kCmdPlayPause = 'Oply',
    kCmdStop = 'Ostp',
    kCmdNext = 'Onxt',
    kCmdPrevious = 'Oprv',
    kCmdSelect = 'Osel',       // "index": the playlist row to play
    kCmdSeek = 'Oskb',         // "delta": milliseconds to move by
    kCmdPluginInit = 'Oini',   // "index": the add-on
    kCmdPluginAbout = 'Oabt',  // "index": the add-on
    kCmdPluginPrefs = 'Oprf',  // "index": the add-on
    kCmdPluginUnload = 'Ounl', // "index": the add-on
    kCmdSongEnded = 'Oend',    // from the pipeline: the song reached its end (see Playback::Watch)
    kCmdSongReady = 'Ordy',    // from the pipeline: the song opened last has prerolled
    kCmdStatus = 'Osta',       // to the window: what it shows (see PlayerStatus)
    kCmdActivate = 'Oact',     // from a second start of the player: bring the window forward
    kCmdQuit = 'Oqut',         // the user's quit: the add-ons are asked first
    kCmdQuitAnswered = 'Oqan', // "quit": whether the add-ons let the player quit
};
