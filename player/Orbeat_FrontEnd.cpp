/*
 * Talks to the player from two threads. The companion thread sends the hello, finds out whether
 * the controls are known and, with automatic polling, requests information. The owner's thread
 * copies answers from the receiver's mailbox into fAnswer and derives fInfo from it by the time
 * gone since. Controls go to the messenger that the hello brought and block for an answer, while
 * playlist requests find the application by its signature.
 */
#include "player/Orbeat_FrontEnd.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "player/OrbeatFE_Receiver.h"
#include "player/OrbeatProtocol.h"
#include "player/OrbeatSongEntry.h"

namespace {

// A synchronous scripting request to the player application, with bounded waits.
bool ask_player(BMessage* request, BMessage* reply)
{
    BMessenger player(kOrbeatSignature, -1);
    if (!player.IsValid())
        return false;
    return player.SendMessage(request, reply, Orbeat_FrontEnd::kReplyTimeout,
               Orbeat_FrontEnd::kReplyTimeout)
        == B_OK;
}

} // namespace

Orbeat_FrontEnd::Orbeat_FrontEnd(bool autoPolling, int64 interval)
    : fReceiver(new OrbeatFE_Receiver()), fWake(create_sem(0, "Orbeat FrontEnd Wake")),
      fInterval(interval), fAutoPolling(autoPolling)
{
    fQuitRequest = 0;
    fFinished = 1;
    fReceiver->Run();
}

Orbeat_FrontEnd::~Orbeat_FrontEnd()
{
    // Set before the semaphore is released, so that Main sees the request once woken and leaves
    // its loop. The semaphore and the receiver go only after Abort, since Main uses both.
    fQuitRequest = 1;
    release_sem(fWake);
    Abort();
    delete_sem(fWake);
    // Quit needs the looper locked and deletes it, so no delete follows.
    if (fReceiver->Lock())
        fReceiver->Quit();
}

void Orbeat_FrontEnd::Start()
{
    fReceiverPriority = B_NORMAL_PRIORITY;
    // Cleared before the thread exists, so that an Abort soon after Start waits for it; set back
    // below if the thread cannot run, since Main would then never do so.
    fFinished = 0;
    fQuitRequest = 0;
    fReceiver->SetMayLaunchPlayer(true);
    fThread = spawn_thread(MainStarter, "Orbeat FrontEnd", B_NORMAL_PRIORITY, this);
    if (fThread < 0 || resume_thread(fThread) != B_OK)
        fFinished = 1;
}

int32 Orbeat_FrontEnd::Main()
{
    thread_id receiverThread = fReceiver->Thread();
    fReceiver->StartOrbeat();
    if (receiverThread >= 0)
        set_thread_priority(receiverThread, fReceiverPriority);
    // Without automatic polling there is nothing to do until the end.
    while (fQuitRequest == 0) {
        // A query that times out leaves the state unknown, so the next round repeats it.
        if (fControls == Controls::kUnknown && fReceiver->IsConnected()) {
            BMessage query(kOrbeatControls);
            Control(&query, kControlsQueryTimeout);
        }
        if (fAutoPolling)
            SendInfoRequest();
        // Until the player has said whether it knows the controls, it is asked
        // again every interval.
        if (fAutoPolling || fControls == Controls::kUnknown)
            acquire_sem_etc(fWake, 1, B_RELATIVE_TIMEOUT, fInterval);
        else
            acquire_sem(fWake);
    }
    fFinished = 1;
    return 0;
}

void Orbeat_FrontEnd::SendInfoRequest()
{
    BMessage request(kOrbeatInfoRequest);
    fReceiver->SendMsg(&request);
}

void Orbeat_FrontEnd::UpdateInfo()
{
    // The request goes out last, so its answer is for a later call to take; this call works with
    // what has already landed.
    TakeAnswer();
    CarryForward();
    if (!fAutoPolling)
        AskPlayer();
}

void Orbeat_FrontEnd::RefreshInfo()
{
    TakeAnswer();
    CarryForward();
    if (!fAutoPolling && system_time() >= NextAsk())
        AskPlayer();
}

bigtime_t Orbeat_FrontEnd::NextAsk() const
{
    if (fAutoPolling)
        return B_INFINITE_TIMEOUT;
    // Before the first answer this time has already passed, so each RefreshInfo asks again.
    if (fAnswerTime == 0)
        return fLastAsked;
    // Past the song's end the player is about to tell of the next state; it is
    // asked more often then, until it does.
    bool ended = fAnswer.state == kOrbeatPlaying && fAnswer.length > 0
        && fInfo.position >= fAnswer.length;
    // Last asked at 10,000,000, the player is asked next at 11,000,000, or at 10,100,000 once the
    // song should have ended.
    return fLastAsked + (ended ? kResyncInterval / 10 : kResyncInterval);
}

bool Orbeat_FrontEnd::TakeAnswer()
{
    if (!fReceiver->HasNewInfo() || !fReceiver->LockMailbox())
        return false;
    memcpy(&fAnswer, &fReceiver->Mailbox(), kOrbeatInfoSize);
    fAnswerTime = fReceiver->MailboxTime();
    fCurrentPath = fReceiver->MailboxPath();
    fClock = fReceiver->MailboxClock();
    fOutput = fReceiver->MailboxOutput();
    // Cleared while still locked, so that the copies all belong to one answer and an answer
    // landing later raises the flag again.
    fReceiver->ClearNewInfo();
    fReceiver->UnlockMailbox();
    return true;
}

void Orbeat_FrontEnd::CarryForward()
{
    if (fAnswerTime == 0)
        return;
    // Starts from the answer each time, not from the previous result, so no elapsed time is added
    // twice. At rate 1.5, 500 ms after an answer of 60000, the position is 60750.
    fInfo = fAnswer;
    if (fAnswer.state != kOrbeatPlaying)
        return;
    // The song's own time goes at its rate.
    double elapsed = double(system_time() - fAnswerTime) / 1000.0 * fClock.rate;
    int64 position = int64(fAnswer.position) + int64(elapsed);
    if (fAnswer.length > 0)
        position = std::min<int64>(position, fAnswer.length);
    fInfo.position = int32(std::min<int64>(position, INT32_MAX));
}

void Orbeat_FrontEnd::AskPlayer()
{
    fLastAsked = system_time();
    SendInfoRequest();
}

int32 Orbeat_FrontEnd::HeardAt(bigtime_t when)
{
    UpdateInfo();
    // Without a clock there is no sample time to compare with when, so a fixed pause gives an
    // answer time to land before the second UpdateInfo takes it.
    if (!fClock.known) {
        snooze(kPositionSettle);
        UpdateInfo();
        return fClock.HeardAt(when);
    }
    bigtime_t deadline = system_time() + kFreshAnswerTimeout;
    // Looks into the mailbox every millisecond until the clock was sampled at or after when. If
    // the deadline passes first, the latest clock is used all the same.
    while (fClock.sampled < when && system_time() < deadline) {
        snooze(1000);
        TakeAnswer();
    }
    CarryForward();
    return fClock.HeardAt(when);
}

status_t Orbeat_FrontEnd::PlayPause()
{
    BMessage request(kOrbeatPlayPause);
    return Control(&request);
}

status_t Orbeat_FrontEnd::Stop()
{
    BMessage request(kOrbeatStop);
    return Control(&request);
}

status_t Orbeat_FrontEnd::SeekTo(int32 milliseconds)
{
    BMessage request(kOrbeatSeekTo);
    request.AddInt32(kOrbeatTimeField, milliseconds);
    return Control(&request);
}

status_t Orbeat_FrontEnd::SetRate(double rate)
{
    BMessage request(kOrbeatSetRate);
    request.AddDouble(kOrbeatRateField, rate);
    return Control(&request);
}

status_t Orbeat_FrontEnd::StartClicks(std::vector<int32>* times)
{
    BMessage request(kOrbeatClicksStart);
    BMessage reply;
    status_t started = Control(&request, kReplyTimeout, &reply);
    // Emptied even when the control failed, so the caller never keeps old times. The loop ends at
    // the first index without a value.
    times->clear();
    int32 time = 0;
    for (int32 i = 0; started == B_OK && reply.FindInt32(kOrbeatClickTimesField, i, &time) == B_OK;
         i++)
        times->push_back(time);
    // An answer of B_OK without a single click time counts as an error.
    return started == B_OK && times->empty() ? B_ERROR : started;
}

status_t Orbeat_FrontEnd::EndClicks()
{
    BMessenger player = fReceiver->PlayerMessenger();
    if (!player.IsValid())
        return B_ERROR;
    BMessage request(kOrbeatClicksEnd);
    // The zero timeout also refuses to wait for room in the player's queue, so the result tells
    // only of delivery. The cast picks the overload that takes a reply handler.
    return player.SendMessage(&request, static_cast<BHandler*>(nullptr), 0);
}

status_t Orbeat_FrontEnd::Control(BMessage* request, bigtime_t timeout, BMessage* answer)
{
    BMessenger player = fReceiver->PlayerMessenger();
    if (!player.IsValid())
        return B_ERROR;
    BMessage own;
    BMessage& reply = answer != nullptr ? *answer : own;
    // Delivery and answer each get the whole timeout: one controls query can take 1 s in all,
    // still below the 3 s that Abort waits.
    status_t sent = player.SendMessage(request, &reply, timeout, timeout);
    if (sent != B_OK)
        return sent;
    // Only this answer marks the controls unsupported; a timeout or a malformed reply leaves the
    // state as it was.
    if (reply.what == B_MESSAGE_NOT_UNDERSTOOD) {
        fControls = Controls::kUnsupported;
        return B_MESSAGE_NOT_UNDERSTOOD;
    }
    int32 status = B_ERROR;
    if (reply.what != kOrbeatControlDone || reply.FindInt32(kOrbeatStatusField, &status) != B_OK)
        return B_ERROR;
    // Even a failed status proves that the player knows the controls.
    fControls = Controls::kKnown;
    return status;
}

int32 Orbeat_FrontEnd::CountEntries()
{
    BMessage request(B_COUNT_PROPERTIES);
    // Specifiers are resolved from the last added to the first, so this reads as the entries of
    // the playlist.
    request.AddSpecifier(kOrbeatEntryProperty);
    request.AddSpecifier(kOrbeatPlaylistProperty);
    BMessage reply;
    int32 count = -1;
    if (!ask_player(&request, &reply) || reply.FindInt32("result", &count) != B_OK)
        return -1;
    return count;
}

bool Orbeat_FrontEnd::GetEntry(OrbeatSongEntry* entry, int32 index)
{
    BMessage request(B_GET_PROPERTY);
    request.AddSpecifier(kOrbeatEntryProperty, index);
    request.AddSpecifier(kOrbeatPlaylistProperty);
    BMessage reply;
    if (!ask_player(&request, &reply))
        return false;
    const char* filename = nullptr;
    const char* title = nullptr;
    int32 time = 0;
    int32 nr = 0;
    bool played = false;
    // All fields are found before entry is touched, so a failure leaves it unchanged. The texts
    // point into reply, hence the copies made by SetTexts.
    if (reply.FindString("filename", &filename) != B_OK || reply.FindString("title", &title) != B_OK
        || reply.FindInt32("time", &time) != B_OK || reply.FindBool("played", &played) != B_OK
        || reply.FindInt32("nr", &nr) != B_OK)
        return false;
    entry->SetTexts(filename, title);
    entry->time = time;
    entry->played = played;
    entry->nr = nr;
    return true;
}
