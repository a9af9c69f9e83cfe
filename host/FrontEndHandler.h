#pragma once

#include <app/Handler.h>

class Playback;

// The player's front-end handler: answers each information request with the
// information record of the song now playing.
class FrontEndHandler : public BHandler {
public:
    explicit FrontEndHandler(const Playback* playback);

    void MessageReceived(BMessage* message) override;

private:
    void InfoRequested(BMessage* request);

    const Playback* fPlayback;
};
