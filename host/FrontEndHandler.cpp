/*
 * Answers the player's clients over messages: MessageReceived sorts out information, control and
 * peaks requests, and each of them gets one reply. Controls are passed to the application, whose
 * status update comes back through StateChanged and pushes a fresh record to the subscribed
 * clients. Record builds the same record for replies, new subscribers and changes. It reads the
 * playback directly, so this code belongs on the application's thread.
 */
#include "host/FrontEndHandler.h"

#include <algorithm>
#include <app/Message.h>
#include <support/Errors.h>
#include <support/OS.h>
#include <support/TypeConstants.h>

#include "host/OrbeatApplication.h"
#include "host/PeakBuilder.h"
#include "host/Playback.h"
#include "player/OrbeatInfo.h"
#include "player/OrbeatProtocol.h"

namespace {

// A client whose queue is full loses this answer rather than stall the player.
constexpr bigtime_t kReplyDeliveryTimeout = 100000;

// Keep this list in step with ControlRequested and Control: a control missing here goes to
// BHandler instead, and one listed here without a case in Control is answered as done.
bool is_control(uint32 what)
{
    switch (what) {
    case kOrbeatControls:
    case kOrbeatPlayPause:
    case kOrbeatStop:
    case kOrbeatSeekTo:
    case kOrbeatSetRate:
    case kOrbeatClicksStart:
    case kOrbeatClicksEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

FrontEndHandler::FrontEndHandler(OrbeatApplication* player, const PeakBuilder* peaks)
    : BHandler("Orbeat FrontEnd"), fPlayer(player), fPeaks(peaks)
{
}

void FrontEndHandler::MessageReceived(BMessage* message)
{
    if (message->what == kOrbeatInfoRequest)
        InfoRequested(message);
    else if (is_control(message->what) && fPlayer->ControlsKnown())
        ControlRequested(message);
    else if (message->what == kOrbeatPeaksRequest)
        PeaksRequested(message);
    else
        BHandler::MessageReceived(message);
}

void FrontEndHandler::Subscribe(const BMessenger& client)
{
    if (!client.IsValid())
        return;
    // A client that says hello twice is kept once, so it gets one record for each change, but the
    // record below is sent to it again.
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
    // Only a port that no longer exists removes a client. With a timeout of 0 a full queue fails
    // with a different error, so a busy client misses this record but stays subscribed for the
    // next.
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
    const Playback& playback = fPlayer->GetPlayback();
    OrbeatInfo info;
    info.state = int32(playback.CurrentState());
    info.position = playback.Position();
    // Taken right after the position so that the two belong together. A client can then carry the
    // position forward itself: 2000 ms read 500000 microseconds ago at rate 1.0 is now 2500 ms.
    bigtime_t when = system_time();
    info.length = playback.Length();
    info.SetPath(playback.Path().c_str());
    // The struct travels as raw bytes, so its layout is part of the protocol and clients must
    // share it.
    reply->AddData(kOrbeatInfoField, B_STRING_TYPE, &info, sizeof(info));
    // The record's field holds only the first 111 bytes of a long path.
    reply->AddString(kOrbeatFullPathField, playback.Path().c_str());
    reply->AddInt64(kOrbeatWhenField, when);
    if (fPlayer->ControlsKnown()) {
        // The pipeline's position is already the one heard: no latency to
        // take off it.
        reply->AddDouble(kOrbeatRateField, playback.Rate());
        reply->AddString(kOrbeatOutputField, playback.OutputName().c_str());
    }
}

void FrontEndHandler::ControlRequested(BMessage* request)
{
    BMessage reply(kOrbeatControlDone);
    bool done = false;
    if (request->what == kOrbeatClicksStart) {
        std::vector<int32> times;
        // A failed start leaves times empty, and the reply then carries the error status with no
        // click times. The application sends its status update before returning, so subscribers
        // are sent the new record ahead of this reply.
        done = fPlayer->StartClicks(&times);
        for (int32 time : times)
            reply.AddInt32(kOrbeatClickTimesField, time);
    } else {
        done = Control(*request);
    }
    reply.AddInt32(kOrbeatStatusField, done ? B_OK : B_ERROR);
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}

bool FrontEndHandler::Control(const BMessage& request)
{
    int32 time = 0;
    double rate = 0;
    switch (request.what) {
    case kOrbeatPlayPause:
        return fPlayer->PlayPause();
    case kOrbeatStop:
        fPlayer->StopPlaying();
        return true;
    case kOrbeatSeekTo:
        // A request without its time is answered with B_ERROR and playback is not touched; the
        // rate below is handled the same way.
        return request.FindInt32(kOrbeatTimeField, &time) == B_OK && fPlayer->SeekTo(time);
    case kOrbeatSetRate:
        return request.FindDouble(kOrbeatRateField, &rate) == B_OK && fPlayer->SetRate(rate);
    case kOrbeatClicksEnd:
        fPlayer->EndClicks();
        return true;
    // kOrbeatControls ends up here: it changes nothing, and its B_OK tells the client that this
    // player takes controls.
    default:
        return true;
    }
}

void FrontEndHandler::PeaksRequested(BMessage* request)
{
    const Playback& playback = fPlayer->GetPlayback();
    // The builder starts on a song only once that song is ready, and not while the clicks play, so
    // it may still hold another song's peaks. In that case the reply says kNone, progress 0 and an
    // empty path rather than passing those off as the current song's.
    bool current = !playback.Path().empty() && fPeaks->SongPath() == playback.Path();
    BMessage reply(kOrbeatPeaksRequest);
    reply.AddInt32(kOrbeatPeaksStateField,
        current ? int32(fPeaks->CurrentState()) : int32(PeakBuilder::kNone));
    reply.AddInt32(kOrbeatPeaksProgressField, current ? fPeaks->Progress() : 0);
    reply.AddString(kOrbeatPeaksPathField, current ? fPeaks->CachePath().c_str() : "");
    request->SendReply(&reply, static_cast<BHandler*>(nullptr), kReplyDeliveryTimeout);
}
