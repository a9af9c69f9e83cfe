/*
 * Turns flags and a timeout into a deadline on the steady clock, in microseconds. A Deadline
 * starts out infinite, so a return that changes nothing means no limit.
 */
#include "support/private/Deadline.h"

namespace kit::kernel {

Deadline::Deadline(uint32 flags, bigtime_t timeout)
{
    // Tested first, so the absolute reading wins if both flags are set.
    if ((flags & B_ABSOLUTE_TIMEOUT) != 0) {
        *this = At(timeout);
        return;
    }
    if ((flags & B_RELATIVE_TIMEOUT) == 0 || timeout == B_INFINITE_TIMEOUT)
        return;
    if (timeout <= 0) {
        fInfinite = false;
        fTry = true;
        return;
    }
    bigtime_t now = std::chrono::duration_cast<std::chrono::microseconds>(
        Clock::now().time_since_epoch()).count();
    // Adding now would exceed the largest bigtime_t, so such a timeout counts as infinite.
    if (timeout > B_INFINITE_TIMEOUT - now)
        return;
    *this = At(now + timeout);
}

Deadline Deadline::At(bigtime_t time)
{
    Deadline deadline;
    if (time == B_INFINITE_TIMEOUT)
        return deadline;
    deadline.fInfinite = false;
    deadline.fWhen = Clock::time_point(std::chrono::microseconds(time));
    return deadline;
}

bigtime_t Deadline::Time() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(fWhen.time_since_epoch()).count();
}

} // namespace kit::kernel
