#include "player/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32 kPlaying = 1;

} // namespace

int32 PlaybackClock::HeardAt(bigtime_t when) const
{
    if (!known || state != kPlaying)
        return std::max(0, position);
    double microseconds = double(when - sampled - latency) * rate;
    double heard = double(position) + microseconds / 1000.0;
    return int32(std::clamp(std::lround(heard), 0L, long(INT32_MAX)));
}
