#include "host/FrontEndHandler.h"

#include <algorithm>
#include <app/Message.h>
#include <support/OS.h>
#include <support/TypeConstants.h>

#include "host/Playback.h"
#include "player/OrbeatInfo.h"
#include "player/OrbeatProtocol.h"

namespace {

// A client whose queue is full loses this answer rather than stall the player.
constexpr bigtime_t kReplyDeliveryTimeout = 100000;

} // namespace

FrontEndHandler::FrontEndHandler(const Playback* playback)
    : BHandler("Orbeat FrontEnd"), fPlayback(playback)
{
}

void FrontEndHandler::MessageReceived(BMessage* message)
{
    if (message->what == kOrbeatInfoRequest)
        InfoRequested(message);
    else
        BHandler::MessageReceived(message);
}

void FrontEndHandler::Subscribe(const BMessenger& client)
{
    if (!client.IsValid())
        return;
    if (std::find(fClients.begin(), fClients.end(), client) == fClients.end())
        fClients.push_back(client);
    BMessage record(kOrbeatInfoRequest);
    Record(&record);
    client.SendMessage(&record, static_cast<BHandler*>(nullptr), 0);
}

void FrontEndHandler::StateChanged()
{
    if (fClients.empty())
        return;
    BMessage record(kOrbeatInfoRequest);
    Record(&record);
    std::erase_if(fClients, [&record](const BMessenger& client) {
        return client.SendMessage(&record, static_cast<BHandler*>(nullptr), 0) == B_BAD_PORT_ID;
    });
}

void FrontEndHandler::InfoRequested(BMessage* request)
{
    BMessage reply(kOrbeatInfoRequest);
    Record(&reply);
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}

void FrontEndHandler::Record(BMessage* reply) const
{
    OrbeatInfo info;
    info.state = int32(fPlayback->CurrentState());
    info.position = fPlayback->Position();
    bigtime_t when = system_time();
    info.length = fPlayback->Length();
    info.SetPath(fPlayback->Path().c_str());
    reply->AddData(kOrbeatInfoField, B_STRING_TYPE, &info, sizeof(info));
    // The record's field holds only the first 111 bytes of a long path.
    reply->AddString(kOrbeatFullPathField, fPlayback->Path().c_str());
    reply->AddInt64(kOrbeatWhenField, when);
}
