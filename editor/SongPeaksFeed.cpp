/*
 * Follows the playing song and gets its peaks from the player by asynchronous messages. Refresh
 * resets everything when the path changes and sends a request when Asks says one is due;
 * AnswerReceived then moves fState, which through AskInterval decides whether and when to ask
 * again. A ready answer carries a path, and ReadPeaks loads the peaks from there. NextAsk works
 * from the same interval and timeout as Asks, so the two must change together.
 */
#include "editor/SongPeaksFeed.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <support/OS.h>

#include "player/OrbeatFE_Receiver.h"
#include "player/OrbeatProtocol.h"
#include "player/Orbeat_FrontEnd.h"
#include "player/PeakFile.h"

namespace {

// The player's answer states.
enum : int32 { kPeaksNone = 0, kPeaksBuilding = 1, kPeaksReady = 2, kPeaksFailed = 3 };

} // namespace

TSongPeaksFeed::TSongPeaksFeed(Orbeat_FrontEnd* player) : fPlayer(player) {}

bool TSongPeaksFeed::Refresh(BHandler* replyTo)
{
    bool dropped = false;
    const std::string& song = fPlayer->CurrentPath();
    if (song != fSong) {
        fSong = song;
        // Only peaks that were really held count as dropped, so a change from one song without
        // peaks to another returns false.
        dropped = fHasPeaks;
        fPeaks = SongPeaks();
        fHasPeaks = false;
        fProgress = 0;
        fWaiting = false;
        fLastAsked = 0;
        fState = song.empty() ? State::kNoSong : State::kAsking;
    }
    if (Asks())
        Ask(replyTo);
    return dropped;
}

bool TSongPeaksFeed::Asks() const
{
    bigtime_t since = system_time() - fLastAsked;
    if (fWaiting)
        return since >= kAnswerTimeout;
    return since >= AskInterval();
}

bigtime_t TSongPeaksFeed::AskInterval() const
{
    switch (fState) {
    case State::kAsking:
        return 0;
    case State::kBuilding:
        return kBuildingInterval;
    case State::kNotBegun:
        return kNotBegunInterval;
    // No song, ready, failed and unknown all end the asking: the time since the last ask never
    // reaches this value.
    default:
        return B_INFINITE_TIMEOUT;
    }
}

bigtime_t TSongPeaksFeed::NextAsk(bigtime_t now) const
{
    bigtime_t interval = AskInterval();
    if (interval == B_INFINITE_TIMEOUT)
        return B_INFINITE_TIMEOUT;
    // While an answer is awaited, the refresh after it comes (the answer's
    // interval on from the ask) looks, and the one when it is taken for lost.
    bigtime_t next = fLastAsked + interval;
    // Asked at 1000000 while building, the next look is at 1250000; if that has passed with no
    // answer, it is at 3000000, when Asks gives the answer up.
    if (fWaiting && next <= now)
        next = fLastAsked + kAnswerTimeout;
    return next;
}

void TSongPeaksFeed::Ask(BHandler* replyTo)
{
    BMessenger player = fPlayer->Receiver()->PlayerMessenger();
    // fLastAsked stays as it was, so the next refresh tries again at once.
    if (!player.IsValid())
        return;
    BMessage request(kOrbeatPeaksRequest);
    fLastAsked = system_time();
    // A request that could not be sent is not waited for; the state's own interval then decides
    // the next try.
    fWaiting = player.SendMessage(&request, replyTo, OrbeatFE_Receiver::kDeliveryTimeout) == B_OK;
}

bool TSongPeaksFeed::AnswerReceived(const BMessage& answer)
{
    fWaiting = false;
    if (answer.what == B_MESSAGE_NOT_UNDERSTOOD) {
        fState = State::kUnknown;
        return false;
    }
    int32 state = kPeaksNone;
    const char* path = nullptr;
    // Once the peaks are ready, or with no song, a further answer must not move the state back.
    if (answer.what != kOrbeatPeaksRequest
        || answer.FindInt32(kOrbeatPeaksStateField, &state) != B_OK
        || fState == State::kNoSong || fState == State::kReady)
        return false;
    switch (state) {
    case kPeaksBuilding:
        fState = State::kBuilding;
        answer.FindInt32(kOrbeatPeaksProgressField, &fProgress);
        return false;
    case kPeaksReady:
        if (answer.FindString(kOrbeatPeaksPathField, &path) == B_OK && ReadPeaks(path))
            return true;
        fState = State::kFailed;
        return false;
    case kPeaksFailed:
        fState = State::kFailed;
        return false;
    default:
        fState = State::kNotBegun;
        return false;
    }
}

bool TSongPeaksFeed::ReadPeaks(const std::string& path)
{
    // Read into a local first, so that a bad file leaves the peaks already held untouched.
    SongPeaks peaks;
    if (path.empty() || !PeakFile::Read(path, &peaks))
        return false;
    fPeaks = std::move(peaks);
    fHasPeaks = true;
    fState = State::kReady;
    return true;
}

TLangText TSongPeaksFeed::StatusText() const
{
    TLangText text;
    if (fState == State::kBuilding)
        text.Key("StatBarStr_Building_Peaks_1")
            .Number(fProgress)
            .Key("StatBarStr_Building_Peaks_2");
    return text;
}
