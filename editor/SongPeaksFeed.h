#pragma once

#include <string>
#include <support/SupportDefs.h>

#include "editor/LangText.h"
#include "player/SongPeaks.h"

class BHandler;
class BMessage;
class Orbeat_FrontEnd;

// The peaks of the song now playing, as the player builds them: asked for when
// a song starts, again while they are being built, and read from the player's
// cache file once ready. Everything runs on the window's thread; the answers
// come to the handler the requests name. A player that does not know the
// request leaves the feed without peaks and is not asked again for that song.
class TSongPeaksFeed {
public:
    explicit TSongPeaksFeed(Orbeat_FrontEnd* player);

    // At each refresh of the player's record: asks about the song now playing
    // when it has changed, and again while its peaks are being built. True
    // when the peaks were dropped because the song changed.
    bool Refresh(BHandler* replyTo);
    // The system time, from now, at which a refresh next asks the player;
    // B_INFINITE_TIMEOUT when it does not ask again by itself.
    bigtime_t NextAsk(bigtime_t now) const;
    // The player's answer (or that it does not know the request); true when
    // new peaks were read.
    bool AnswerReceived(const BMessage& answer);
    // Takes the peaks of a cache file, as once the player says they are
    // ready; false, and the peaks as they were, when it is no valid one.
    bool ReadPeaks(const std::string& path);

    bool HasPeaks() const { return fHasPeaks; }
    const SongPeaks& Peaks() const { return fPeaks; }
    // The onsets of the song now playing; empty without peaks.
    const std::vector<int32>& Onsets() const { return fPeaks.onsets; }
    // While the player builds the peaks, how far it is, for the status bar;
    // empty otherwise.
    TLangText StatusText() const;

    // How often the player is asked while it builds, or while it has not yet
    // begun with the song.
    static constexpr bigtime_t kBuildingInterval = 250000;
    static constexpr bigtime_t kNotBegunInterval = 500000;
    // An answer this late is taken for lost, and the player asked again.
    static constexpr bigtime_t kAnswerTimeout = 2000000;

private:
    enum class State { kNoSong, kAsking, kNotBegun, kBuilding, kReady, kFailed, kUnknown };

    bool Asks() const;
    // How long after an ask the player is asked again in the current state.
    bigtime_t AskInterval() const;
    void Ask(BHandler* replyTo);

    Orbeat_FrontEnd* fPlayer;
    std::string fSong;
    State fState = State::kNoSong;
    int32 fProgress = 0;
    bool fWaiting = false;
    bigtime_t fLastAsked = 0;
    SongPeaks fPeaks;
    bool fHasPeaks = false;
};
