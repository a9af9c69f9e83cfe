#include "editor/RefreshSchedule.h"

#include <algorithm>

#include "editor/RefreshSource.h"
#include "player/Orbeat_FrontEnd.h"

void TRefreshSchedule::AddSource(const TRefreshSource* source)
{
    fSources.push_back(source);
}

void TRefreshSchedule::RemoveSource(const TRefreshSource* source)
{
    fSources.erase(std::remove(fSources.begin(), fSources.end(), source), fSources.end());
}

bigtime_t TRefreshSchedule::Delay(const Orbeat_FrontEnd& player, bigtime_t now,
    bigtime_t finestStep) const
{
    // A client that polls by itself asks at no moment of its own; the
    // resynchronisation interval then stands in for it.
    bigtime_t next = std::min({player.NextAsk(), NextChange(player, now),
        now + Orbeat_FrontEnd::kResyncInterval});
    // A step of nothing would spin.
    return std::max({finestStep, kLeastStep, next - now});
}

bigtime_t TRefreshSchedule::NextChange(const Orbeat_FrontEnd& player, bigtime_t now) const
{
    const PlaybackClock& clock = player.Clock();
    if (clock.state != kOrbeatPlaying)
        return B_INFINITE_TIMEOUT;
    // Without the player's clock the position can only be followed step by step.
    if (!clock.known)
        return now;
    int32 heard = clock.HeardAt(now);
    bigtime_t next = B_INFINITE_TIMEOUT;
    int32 length = player.Info().length;
    if (length > heard)
        next = clock.WhenHeard(length);
    for (const TRefreshSource* source : fSources) {
        int32 change = source->NextChange(heard);
        if (change != TRefreshSource::kNoChange && change > heard)
            next = std::min(next, clock.WhenHeard(change));
    }
    return next;
}
