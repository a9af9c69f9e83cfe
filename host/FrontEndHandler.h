#pragma once

#include <app/Handler.h>
#include <app/Messenger.h>
#include <vector>

class Playback;

// The player's front-end handler: answers each information request with the
// information record of the song now playing, and sends the record unasked to
// every client that said hello whenever the player's state changes.
class FrontEndHandler : public BHandler {
public:
    explicit FrontEndHandler(const Playback* playback);

    void MessageReceived(BMessage* message) override;

    // A client that said hello; it gets the record now and on every change.
    void Subscribe(const BMessenger& client);
    // Sends the record to every client; a client that has gone is forgotten.
    void StateChanged();

private:
    void InfoRequested(BMessage* request);
    void Record(BMessage* reply) const;

    const Playback* fPlayback;
    std::vector<BMessenger> fClients;
};
