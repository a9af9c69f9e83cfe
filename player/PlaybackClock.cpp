#include "player/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32 kPlaying = 1;

} // namespace

bigtime_t PlaybackClock::WhenHeard(int32 songTime) const
{
    if (!known || state != kPlaying || rate <= 0)
        return B_INFINITE_TIMEOUT;
    // HeardAt rounds to the nearest millisecond, so it shows songTime from
    // half a millisecond of song time before.
    double microseconds = (double(songTime) - 0.5 - double(position)) * 1000.0 / rate;
    double when = double(sampled + latency) + std::ceil(microseconds);
    if (when >= double(B_INFINITE_TIMEOUT / 2))
        return B_INFINITE_TIMEOUT;
    return bigtime_t(std::max(0.0, when));
}

int32 PlaybackClock::HeardAt(bigtime_t when) const
{
    if (!known || state != kPlaying)
        return std::max(0, position);
    double microseconds = double(when - sampled - latency) * rate;
    double heard = double(position) + microseconds / 1000.0;
    return int32(std::clamp(std::lround(heard), 0L, long(INT32_MAX)));
}
