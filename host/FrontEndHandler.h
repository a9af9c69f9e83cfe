#pragma once

#include <app/Handler.h>
#include <app/Messenger.h>
#include <vector>

class OrbeatApplication;

// The player's front-end handler: answers each information request with the
// information record of the song now playing and the song's clock, sends the
// record unasked to every client that said hello whenever the player's state
// changes, and carries out the controls its add-ons' clients send.
class FrontEndHandler : public BHandler {
public:
    explicit FrontEndHandler(OrbeatApplication* player);

    void MessageReceived(BMessage* message) override;

    // A client that said hello; it gets the record now and on every change.
    void Subscribe(const BMessenger& client);
    // Sends the record to every client; a client that has gone is forgotten.
    void StateChanged();

private:
    void InfoRequested(BMessage* request);
    void Record(BMessage* reply) const;
    void ControlRequested(BMessage* request);
    bool Control(const BMessage& request);

    OrbeatApplication* fPlayer;
    std::vector<BMessenger> fClients;
};
