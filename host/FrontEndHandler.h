#pragma once

#include <app/Handler.h>

class PeakBuilder;
class Playback;

// The player's front-end handler: answers each information request with the
// information record of the song now playing, and each peaks request with how
// far the peaks of that song are built.
class FrontEndHandler : public BHandler {
public:
    FrontEndHandler(const Playback* playback, const PeakBuilder* peaks);

    void MessageReceived(BMessage* message) override;

private:
    void InfoRequested(BMessage* request);
    void PeaksRequested(BMessage* request);

    const Playback* fPlayback;
    const PeakBuilder* fPeaks;
};
