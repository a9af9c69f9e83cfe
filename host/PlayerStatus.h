#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

class BMessage;

// What the player's window shows, sent by the application as a message so that
// the window never reads the application's playlist from its own thread.
struct PlayerStatus {
    std::vector<std::string> titles;
    std::vector<std::string> plugins;
    std::vector<std::string> descriptions;  // one for each of plugins
    std::string song;
    std::string notice;  // the last song refused or not played, and why; empty for none
    int32 current = -1;
    int32 state = 0;
    int32 position = 0;
    // The system time at which position held; while playing it runs on from there.
    bigtime_t when = 0;
    int32 length = 0;

    // The position now: carried forward from when while playing, up to length.
    int32 PositionAt(bigtime_t now) const;

    void Archive(BMessage* message) const;
    // Missing fields keep their defaults.
    void Unarchive(const BMessage& message);
};
