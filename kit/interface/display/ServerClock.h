#pragma once

#include <algorithm>
#include <support/SupportDefs.h>

namespace kit {

// Turns a display server's time of an event (milliseconds on the server's own
// clock, wrapping at 32 bits) into the system time at which it happened, so that
// an event that waited in a queue still carries the moment of the press. Both
// clocks run at one speed; the offset between them is the smallest seen between
// an event's server time and the moment it arrived here.
class ServerClock {
public:
    // arrived is the system time at which the event was read. An event without
    // a server time (0) happened when it arrived.
    bigtime_t LocalTime(uint32 serverMilliseconds, bigtime_t arrived)
    {
        if (serverMilliseconds == 0)
            return arrived;
        if (fKnown && serverMilliseconds < fLast && fLast - serverMilliseconds > kHalfRange)
            fWraps++;
        fLast = serverMilliseconds;
        bigtime_t server = (fWraps * kRange + serverMilliseconds) * 1000;
        bigtime_t offset = arrived - server;
        fOffset = fKnown ? std::min(fOffset, offset) : offset;
        fKnown = true;
        return server + fOffset;
    }

private:
    static constexpr int64 kRange = int64(1) << 32;
    static constexpr uint32 kHalfRange = uint32(1) << 31;

    bool fKnown = false;
    uint32 fLast = 0;
    int64 fWraps = 0;
    bigtime_t fOffset = 0;
};

} // namespace kit
