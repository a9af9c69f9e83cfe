#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "player/OrbeatInfo.h"
#include "player/OrbeatThread.h"
#include "player/PlaybackClock.h"

class BMessage;
class OrbeatFE_Receiver;
struct OrbeatSongEntry;

// The client of the host player: a receiver looper that collects the player's
// answers, and a companion thread that says hello and, with automatic polling,
// asks for information every interval. The owner's thread refreshes the current
// record with UpdateInfo and reads it; only that thread touches the record.
class Orbeat_FrontEnd : public OrbeatThread {
public:
    Orbeat_FrontEnd(bool autoPolling, int64 interval);
    ~Orbeat_FrontEnd() override;

    // Starts the companion thread, which sends the hello.
    void Start();
    int32 Main() override;

    void SendInfoRequest();
    // Takes the last answer into the current record (when a new one has come),
    // then, without automatic polling, asks for the next. The record's position
    // is carried forward by the time that has passed since the answer while the
    // song plays.
    void UpdateInfo();
    // The cheap refresh of a timer tick: takes the last answer (the player
    // sends one by itself on every change of its state) and carries the
    // position forward; it asks the player again only until it has answered,
    // every kResyncInterval, and when the song should have ended.
    void RefreshInfo();
    // The system time at which RefreshInfo next asks the player.
    bigtime_t NextAsk() const;
    // The song time that sounded at the system time when, such as the moment a
    // key was pressed: from an answer the player took after that moment
    // (waiting for one at most kFreshAnswerTimeout), carried back to it. With a
    // player that reports no clock, the position of an answer at least
    // kPositionSettle old, as it stands.
    int32 HeardAt(bigtime_t when);

    // The number of playlist entries, or -1 when the player does not answer
    // within kReplyTimeout or answers without a count.
    int32 CountEntries();
    // Fills entry from the playlist entry at index; false, and entry unchanged,
    // when the answer lacks a field, is an error or does not come in time.
    bool GetEntry(OrbeatSongEntry* entry, int32 index);

    // The player's controls. Each waits for the player's answer, at most
    // kReplyTimeout, and returns B_OK, B_MESSAGE_NOT_UNDERSTOOD from a player
    // without them, or another error (no player, a control that failed).
    status_t PlayPause();
    status_t Stop();
    status_t SeekTo(int32 milliseconds);
    status_t SetRate(double rate);
    // The tap test's clicks in place of the song, their song times in times;
    // as the other controls.
    status_t StartClicks(std::vector<int32>* times);
    // Asks for the song back where it was, without waiting for the answer: a
    // test window closed as the player unloads the add-on must not wait for a
    // player that is waiting for the add-on.
    status_t EndClicks();

    // Whether the player knows the controls: asked by the companion thread once
    // the player has answered the hello, and learnt again from each control.
    enum class Controls { kUnknown, kKnown, kUnsupported };
    Controls ControlsState() const { return fControls; }

    const OrbeatInfo& Info() const { return fInfo; }
    // The song's clock of the current record.
    const PlaybackClock& Clock() const { return fClock; }
    // The whole path of the song now playing, even when it is longer than the
    // record's path field.
    const std::string& CurrentPath() const { return fCurrentPath; }
    // The audio output the player plays through, by its name; empty from a
    // player that names none.
    const std::string& OutputName() const { return fOutput; }
    OrbeatFE_Receiver* Receiver() const { return fReceiver; }

    // How long a playlist request waits for the player's answer.
    static constexpr bigtime_t kReplyTimeout = 3000000;
    static constexpr bigtime_t kFreshAnswerTimeout = 200000;
    // How long the companion thread waits for the answer about the controls,
    // well within the time its owner waits for it to end.
    static constexpr bigtime_t kControlsQueryTimeout = 500000;
    static constexpr bigtime_t kPositionSettle = 20000;
    // How often the carried-forward position is set right by a fresh answer.
    static constexpr bigtime_t kResyncInterval = 1000000;

private:
    // Takes the last answer when a new one has come; false when none has.
    bool TakeAnswer();
    // The current record from the last answer, its position carried forward
    // at the song's rate while the song plays.
    void CarryForward();
    void AskPlayer();
    status_t Control(BMessage* request, bigtime_t timeout = kReplyTimeout, BMessage* reply = nullptr);

    OrbeatFE_Receiver* fReceiver;
    // Released to end the companion thread's wait between polls, which without
    // automatic polling lasts until the thread is to end.
    sem_id fWake;
    int64 fInterval;
    int32 fReceiverPriority = B_NORMAL_PRIORITY;
    OrbeatInfo fInfo;
    bool fAutoPolling;
    std::string fCurrentPath;
    std::string fOutput;
    // The last answer as it came, and the system time its position held.
    OrbeatInfo fAnswer;
    bigtime_t fAnswerTime = 0;
    bigtime_t fLastAsked = 0;
    PlaybackClock fClock;
    std::atomic<Controls> fControls{Controls::kUnknown};
};
