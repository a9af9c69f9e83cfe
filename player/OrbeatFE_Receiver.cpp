/*
 * Keeps the connection to the player and the latest information it sent. SendHello asks for a
 * messenger, HelloAnswered stores it, and SendMsg sends through it. InfoAnswered copies each valid
 * answer into the mailbox and notifies the registered targets. A semaphore guards the mailbox, the
 * player's messenger and the notice targets; it is not recursive, so a thread that holds it must
 * not call a method that takes it again.
 */
#include "player/OrbeatFE_Receiver.h"

#include <app/Message.h>
#include <app/Roster.h>
#include <cstring>
#include <support/TypeConstants.h>

#include "player/OrbeatProtocol.h"

OrbeatFE_Receiver::OrbeatFE_Receiver()
    : BLooper("Orbeat FrontEnd Mailbox", B_DISPLAY_PRIORITY, 100),
      fMailboxSem(create_sem(1, "FrontEnd Mailbox"))
{
}

OrbeatFE_Receiver::~OrbeatFE_Receiver()
{
    // Deleting the semaphore wakes its waiters with an error, so LockMailbox returns false and
    // they leave without touching the fields.
    delete_sem(fMailboxSem);
}

void OrbeatFE_Receiver::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kOrbeatHello:
        HelloAnswered(message);
        break;
    case kOrbeatInfoRequest:
        InfoAnswered(message);
        break;
    default:
        BLooper::MessageReceived(message);
    }
}

void OrbeatFE_Receiver::StartOrbeat()
{
    LaunchPlayerOnce();
    SendHello();
}

void OrbeatFE_Receiver::SendMsg(BMessage* message)
{
    BMessenger player = PlayerMessenger();
    if (!player.IsValid()) {
        fConnected = false;
        bigtime_t now = system_time();
        // Spacing the attempts keeps frequent sends from flooding an absent player with hellos.
        // SendHello notes the time even when no player is found, so failed attempts count too.
        if (now - fLastHello.load() >= kHelloInterval) {
            LaunchPlayerOnce();
            SendHello();
        }
        // The answer to the hello arrives through MessageReceived, so this second read finds a
        // player only if that has already run. Otherwise the message is dropped, not queued.
        player = PlayerMessenger();
    }
    if (fConnected && player.IsValid())
        player.SendMessage(message, BMessenger(this), kDeliveryTimeout);
}

bool OrbeatFE_Receiver::LockMailbox()
{
    return acquire_sem(fMailboxSem) == B_OK;
}

void OrbeatFE_Receiver::UnlockMailbox()
{
    release_sem(fMailboxSem);
}

void OrbeatFE_Receiver::LaunchPlayerOnce()
{
    if (!fMayLaunchPlayer || be_roster->IsRunning(kOrbeatSignature))
        return;
    // The exchange lets one caller launch even when several threads arrive together. Nothing here
    // clears the flag, so a player that quits later is not launched again.
    if (!fLaunched.exchange(true))
        be_roster->Launch(kOrbeatSignature);
}

void OrbeatFE_Receiver::SendHello()
{
    fLastHello = system_time();
    BMessenger application(kOrbeatSignature, -1);
    if (!application.IsValid())
        return;
    BMessage hello(kOrbeatHello);
    application.SendMessage(&hello, BMessenger(this), kDeliveryTimeout);
}

void OrbeatFE_Receiver::HelloAnswered(BMessage* message)
{
    BMessenger player;
    if (message->FindMessenger(kOrbeatMessengerField, &player) != B_OK)
        return;
    if (!LockMailbox())
        return;
    fPlayer = player;
    fConnected = true;
    UnlockMailbox();
}

namespace {

// The clock fields of an information answer; a player that sends none gives an
// unknown clock, which reports the position as it stands.
PlaybackClock clock_of_answer(const BMessage& message, const OrbeatInfo& info, bigtime_t when)
{
    PlaybackClock clock;
    clock.state = info.state;
    clock.position = info.position;
    clock.sampled = when;
    // Only a rate that is present and above 0 makes the clock known; otherwise 1.0 replaces
    // whatever was read.
    clock.known = message.FindDouble(kOrbeatRateField, &clock.rate) == B_OK && clock.rate > 0;
    if (!clock.known)
        clock.rate = 1.0;
    if (message.FindInt64(kOrbeatLatencyField, &clock.latency) != B_OK || clock.latency < 0)
        clock.latency = 0;
    return clock;
}

} // namespace

void OrbeatFE_Receiver::InfoAnswered(BMessage* message)
{
    const void* data = nullptr;
    ssize_t size = 0;
    // Short or missing data is refused before locking, so the previous answer stays whole. Longer
    // data is accepted and its extra bytes are ignored.
    if (message->FindData(kOrbeatInfoField, B_STRING_TYPE, &data, &size) != B_OK
        || size < ssize_t(kOrbeatInfoSize))
        return;
    const char* fullPath = nullptr;
    bigtime_t when = 0;
    // A missing time or one in the future becomes the present, so the clock is not sampled ahead
    // of now.
    if (message->FindInt64(kOrbeatWhenField, &when) != B_OK || when > system_time())
        when = system_time();
    if (!LockMailbox())
        return;
    memcpy(&fMailbox, data, kOrbeatInfoSize);
    if (message->FindString(kOrbeatFullPathField, &fullPath) == B_OK)
        fMailboxPath = fullPath;
    else
        fMailboxPath = fMailbox.Path();
    fMailboxTime = when;
    fMailboxClock = clock_of_answer(*message, fMailbox, when);
    const char* output = nullptr;
    fMailboxOutput = message->FindString(kOrbeatOutputField, &output) == B_OK ? output : "";
    // While fNewInfo is still set, further answers update the mailbox without another notice. The
    // zero timeout avoids waiting on a full queue with the mailbox locked.
    if (!fNewInfo.exchange(true) && fInfoNotice.IsValid()) {
        BMessage notice(fInfoNoticeWhat);
        fInfoNotice.SendMessage(&notice, static_cast<BHandler*>(nullptr), 0);
    }
    PostSongKnown();
    UnlockMailbox();
}

void OrbeatFE_Receiver::NotifySongKnown(const BMessenger& target, uint32 what)
{
    if (!LockMailbox())
        return;
    fSongNotice = target;
    fSongNoticeWhat = what;
    // A time other than 0 marks that an answer has come, so a late registration is served at once.
    if (fMailboxTime != 0)
        PostSongKnown();
    UnlockMailbox();
}

void OrbeatFE_Receiver::NotifyNewInfo(const BMessenger& target, uint32 what)
{
    if (!LockMailbox())
        return;
    // Only later answers are announced: if fNewInfo is already set, no notice goes out until it
    // has been cleared.
    fInfoNotice = target;
    fInfoNoticeWhat = what;
    UnlockMailbox();
}

// With the mailbox locked.
void OrbeatFE_Receiver::PostSongKnown()
{
    // An empty path leaves the request standing for a later answer; once a notice is sent, the
    // target is reset, so each registration gets one.
    if (!fSongNotice.IsValid() || fMailboxPath.empty())
        return;
    BMessage notice(fSongNoticeWhat);
    notice.AddString("path", fMailboxPath.c_str());
    fSongNotice.SendMessage(&notice, static_cast<BHandler*>(nullptr), 0);
    fSongNotice = BMessenger();
}

// Returns a copy, so the caller sends without holding the semaphore; a failed lock gives an
// invalid messenger.
BMessenger OrbeatFE_Receiver::PlayerMessenger()
{
    if (!LockMailbox())
        return BMessenger();
    BMessenger player = fPlayer;
    UnlockMailbox();
    return player;
}
