#pragma once

#include <support/OS.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kit::kernel {

// When a blocking call gives up, from the flags and timeout of an _etc call: never
// (no timeout flag, or an infinite one), at once (a relative timeout of 0 or less:
// a try), or at a moment on the monotonic clock of system_time().
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    Deadline() = default;
    Deadline(uint32 flags, bigtime_t timeout);

    static Deadline Infinite() { return Deadline(); }
    static Deadline At(bigtime_t time);

    bool IsInfinite() const { return fInfinite; }
    bool IsTry() const { return fTry; }
    Clock::time_point When() const { return fWhen; }
    // Microseconds on the system_time() clock; only meaningful when not infinite.
    bigtime_t Time() const;

    // Waits on condition until ready() holds: B_OK, else B_WOULD_BLOCK for a try or
    // B_TIMED_OUT once the deadline passed.
    template <typename Ready>
    status_t Wait(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
        Ready ready) const
    {
        if (ready())
            return B_OK;
        if (fTry)
            return B_WOULD_BLOCK;
        if (fInfinite) {
            condition.wait(lock, ready);
            return B_OK;
        }
        return condition.wait_until(lock, fWhen, ready) ? B_OK : B_TIMED_OUT;
    }

private:
    bool fInfinite = true;
    bool fTry = false;
    Clock::time_point fWhen{};
};

} // namespace kit::kernel
