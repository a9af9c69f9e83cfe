#pragma once

#include <app/Looper.h>
#include <app/Messenger.h>
#include <atomic>
#include <string>
#include <support/OS.h>

#include "player/OrbeatInfo.h"
#include "player/PlaybackClock.h"

// The client's mailbox: a looper that collects the player's answers. The hello
// answer gives the messenger of the player's front-end handler; each information
// answer lands in the mailbox and raises the new-information flag. The mailbox,
// the flag and the messenger are guarded by the mailbox semaphore.
class OrbeatFE_Receiver : public BLooper {
public:
    OrbeatFE_Receiver();
    ~OrbeatFE_Receiver() override;

    void MessageReceived(BMessage* message) override;

    // Sends the hello, launching the player first when that is allowed and it
    // does not run.
    void StartOrbeat();
    // Sends message to the player's front-end handler with this looper as reply
    // target; while not connected it repeats the hello instead (at most every
    // kHelloInterval) and drops the message.
    void SendMsg(BMessage* message);

    // The mailbox semaphore. (Named apart from the looper's own lock.)
    bool LockMailbox();
    void UnlockMailbox();

    // Read and written with the mailbox locked; the flag may be read without.
    const OrbeatInfo& Mailbox() const { return fMailbox; }
    const std::string& MailboxPath() const { return fMailboxPath; }
    // The system time at which the mailbox record's position held.
    bigtime_t MailboxTime() const { return fMailboxTime; }
    const PlaybackClock& MailboxClock() const { return fMailboxClock; }
    // The audio output the player names; empty when it names none.
    const std::string& MailboxOutput() const { return fMailboxOutput; }
    bool HasNewInfo() const { return fNewInfo; }
    void ClearNewInfo() { fNewInfo = false; }

    bool IsConnected() const { return fConnected; }
    // The messenger of the player's front-end handler; empty until the hello
    // is answered.
    BMessenger PlayerMessenger();
    // Posts a message what with the song's whole path under "path" to target
    // as soon as a record names a song, once; an empty target stops waiting.
    void NotifySongKnown(const BMessenger& target, uint32 what);
    // Posts a message what to target when an answer lands while none waits
    // to be taken, for as long as the target is set; an empty target stops it.
    void NotifyNewInfo(const BMessenger& target, uint32 what);
    void SetMayLaunchPlayer(bool may) { fMayLaunchPlayer = may; }

    static constexpr bigtime_t kHelloInterval = 500000;
    // How long a message may wait for room in the player's queue.
    static constexpr bigtime_t kDeliveryTimeout = 100000;

private:
    void LaunchPlayerOnce();
    void SendHello();
    void HelloAnswered(BMessage* message);
    void InfoAnswered(BMessage* message);
    void PostSongKnown();

    BMessenger fPlayer;
    OrbeatInfo fMailbox;
    std::string fMailboxPath;
    bigtime_t fMailboxTime = 0;
    PlaybackClock fMailboxClock;
    std::string fMailboxOutput;
    BMessenger fSongNotice;
    uint32 fSongNoticeWhat = 0;
    BMessenger fInfoNotice;
    uint32 fInfoNoticeWhat = 0;
    sem_id fMailboxSem;
    std::atomic<bool> fNewInfo{false};
    std::atomic<bool> fConnected{false};
    std::atomic<bool> fMayLaunchPlayer{false};
    std::atomic<bool> fLaunched{false};
    // The time of the last hello, on the thread that sends requests.
    std::atomic<bigtime_t> fLastHello{0};
};
