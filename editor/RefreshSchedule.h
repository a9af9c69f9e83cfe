#pragma once

#include <support/SupportDefs.h>
#include <vector>

class Orbeat_FrontEnd;
class TRefreshSource;

// When the editor next refreshes what it shows of playback: while a song plays,
// at the earliest moment one of its sources changes, the song ends or the
// player client asks the player again, never sooner than the finest step;
// while no song plays, only when the client asks again (at the latest after
// its resynchronisation interval). The player's own notices of a change of its
// state come between.
class TRefreshSchedule {
public:
    // The source must stay until it is removed.
    void AddSource(const TRefreshSource* source);
    void RemoveSource(const TRefreshSource* source);

    // How long after now the next refresh is due.
    bigtime_t Delay(const Orbeat_FrontEnd& player, bigtime_t now, bigtime_t finestStep) const;

    static constexpr bigtime_t kLeastStep = 1000;

private:
    // The system time of the next change any source or the song's end makes.
    bigtime_t NextChange(const Orbeat_FrontEnd& player, bigtime_t now) const;

    std::vector<const TRefreshSource*> fSources;
};
