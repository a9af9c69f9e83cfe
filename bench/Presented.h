#pragma once

#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace bench {

// Waits until the window has presented another frame than the one counted
// in before.
inline void wait_for_present(BWindow* window, int64 before, bigtime_t pace = 20)
{
    while (kit::harness::present_count(window) == before)
        snooze(pace);
}

// The seconds from running action under the window's lock to the frame it
// leads to.
inline double seconds_to_presented(BWindow* window, auto action)
{
    int64 before = kit::harness::present_count(window);
    bigtime_t start = system_time();
    window->Lock();
    action();
    window->Unlock();
    wait_for_present(window, before);
    return double(system_time() - start) / 1e6;
}

} // namespace bench
