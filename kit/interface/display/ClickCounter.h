#pragma once

#include <interface/Point.h>

namespace kit {

// Counts clicks the way a user means them: a press with the same buttons, close
// to the last one and soon after it, adds one; anything else starts again at 1.
class ClickCounter {
public:
    int32 Press(uint32 buttons, BPoint screenWhere, bigtime_t when)
    {
        float dx = screenWhere.x - fWhere.x, dy = screenWhere.y - fWhere.y;
        bool again = buttons == fButtons && when - fWhen <= kInterval
            && dx * dx + dy * dy <= kSlop * kSlop;
        fClicks = again ? fClicks + 1 : 1;
        fButtons = buttons;
        fWhere = screenWhere;
        fWhen = when;
        return fClicks;
    }

private:
    static constexpr bigtime_t kInterval = 500000;
    static constexpr float kSlop = 4;

    uint32 fButtons = 0;
    BPoint fWhere;
    bigtime_t fWhen = -kInterval * 2;
    int32 fClicks = 0;
};

} // namespace kit
