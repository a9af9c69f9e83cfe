#pragma once

#include <app/Handler.h>

class OrbeatApplication;

// The player's front-end handler: answers each information request with the
// information record of the song now playing and the song's clock, and carries
// out the controls its add-ons' clients send.
class FrontEndHandler : public BHandler {
public:
    explicit FrontEndHandler(OrbeatApplication* player);

    void MessageReceived(BMessage* message) override;

private:
    void InfoRequested(BMessage* request);
    void ControlRequested(BMessage* request);
    bool Control(const BMessage& request);

    OrbeatApplication* fPlayer;
};
