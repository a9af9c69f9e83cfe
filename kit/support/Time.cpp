/*
 * Reads time in microseconds from the monotonic clock that Deadline uses, so a system_time() value
 * plus an interval can be passed to snooze_until.
 */
#include <support/OS.h>

#include "support/private/Deadline.h"

#include <thread>

bigtime_t system_time()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        kit::kernel::Deadline::Clock::now().time_since_epoch()).count();
}

status_t snooze(bigtime_t microseconds)
{
    if (microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    return B_OK;
}

status_t snooze_until(bigtime_t time, int timebase)
{
    if (timebase != B_SYSTEM_TIMEBASE)
        return B_BAD_VALUE;
    kit::kernel::Deadline deadline = kit::kernel::Deadline::At(time);
    // An infinite deadline has no time point to sleep until, so this loop never ends.
    while (deadline.IsInfinite())
        std::this_thread::sleep_for(std::chrono::hours(24));
    std::this_thread::sleep_until(deadline.When());
    return B_OK;
}
