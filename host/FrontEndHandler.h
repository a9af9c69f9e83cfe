#pragma once

#include <app/Handler.h>
#include <app/Messenger.h>
#include <vector>

class OrbeatApplication;
class PeakBuilder;

// The player's front-end handler: answers each information request with the
// information record of the song now playing and the song's clock, sends the
// record unasked to every client that said hello whenever the player's state
// changes, carries out the controls its add-ons' clients send, and answers
// each peaks request with how far the peaks of that song are built.
class FrontEndHandler : public BHandler {
public:
    FrontEndHandler(OrbeatApplication* player, const PeakBuilder* peaks);

    void MessageReceived(BMessage* message) override;

    // A client that said hello; it gets the record now and on every change.
    void Subscribe(const BMessenger& client);
    // Sends the record to every client; a client that has gone is forgotten.
    void StateChanged();

private:
    void InfoRequested(BMessage* request);
    void PeaksRequested(BMessage* request);
    void Record(BMessage* reply) const;
    void ControlRequested(BMessage* request);
    bool Control(const BMessage& request);

    OrbeatApplication* fPlayer;
    const PeakBuilder* fPeaks;
    std::vector<BMessenger> fClients;
};
