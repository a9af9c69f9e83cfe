#include "host/FrontEndHandler.h"

#include <app/Message.h>
#include <support/TypeConstants.h>

#include "host/PeakBuilder.h"
#include "host/Playback.h"
#include "player/OrbeatInfo.h"
#include "player/OrbeatProtocol.h"

namespace {

// A client whose queue is full loses this answer rather than stall the player.
constexpr bigtime_t kReplyDeliveryTimeout = 100000;

} // namespace

FrontEndHandler::FrontEndHandler(const Playback* playback, const PeakBuilder* peaks)
    : BHandler("Orbeat FrontEnd"), fPlayback(playback), fPeaks(peaks)
{
}

void FrontEndHandler::MessageReceived(BMessage* message)
{
    if (message->what == kOrbeatInfoRequest)
        InfoRequested(message);
    else if (message->what == kOrbeatPeaksRequest)
        PeaksRequested(message);
    else
        BHandler::MessageReceived(message);
}

void FrontEndHandler::InfoRequested(BMessage* request)
{
    OrbeatInfo info;
    info.state = int32(fPlayback->CurrentState());
    info.position = fPlayback->Position();
    info.length = fPlayback->Length();
    info.SetPath(fPlayback->Path().c_str());
    BMessage reply(kOrbeatInfoRequest);
    reply.AddData(kOrbeatInfoField, B_STRING_TYPE, &info, sizeof(info));
    // The record's field holds only the first 111 bytes of a long path.
    reply.AddString(kOrbeatFullPathField, fPlayback->Path().c_str());
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}

void FrontEndHandler::PeaksRequested(BMessage* request)
{
    bool current = !fPlayback->Path().empty() && fPeaks->SongPath() == fPlayback->Path();
    BMessage reply(kOrbeatPeaksRequest);
    reply.AddInt32(kOrbeatPeaksStateField,
        current ? int32(fPeaks->CurrentState()) : int32(PeakBuilder::kNone));
    reply.AddInt32(kOrbeatPeaksProgressField, current ? fPeaks->Progress() : 0);
    reply.AddString(kOrbeatPeaksPathField, current ? fPeaks->CachePath().c_str() : "");
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}
