#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

#include "host/Playback.h"

// The editor's tap test as the player plays it: the click track in place of the
// user's song, at the normal speed and through the same output, and afterwards
// the song back where it was, paused when it was playing.
class ClickSession {
public:
    // Pauses the song, keeps where it was, and plays the click track from its
    // start, written into folder; the clicks' song times in times. Again while
    // running, the clicks start over. False when they cannot be played; the song
    // is then put back.
    bool Start(Playback& playback, const std::string& folder, std::vector<int32>* times);
    // Puts the song back; nothing while no clicks play.
    void End(Playback& playback);
    // Forgets the song, which the user has replaced by another.
    void Abandon() { fActive = false; }
    bool Active() const { return fActive; }

private:
    bool fActive = false;
    std::string fSong;
    int32 fPosition = 0;
    Playback::State fState = Playback::kStopped;
    double fRate = 1.0;
};
