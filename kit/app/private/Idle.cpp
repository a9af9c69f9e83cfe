/*
 * Counts the messages in flight across the process and lets threads sleep until the count falls to
 * zero. The count is atomic, so adding takes no lock; the mutex serves only the sleepers and the
 * call that wakes them.
 */
#include "app/private/Idle.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "support/private/NeverDestroyed.h"

namespace kit {

namespace {

struct IdleCounter {
    std::atomic<int64> busy{0};
    std::mutex mutex;
    std::condition_variable idle;
};

IdleCounter& counter()
{
    static NeverDestroyed<IdleCounter> siCounter;
    return *siCounter;
}

} // namespace

void idle_add(int32 messages)
{
    counter().busy.fetch_add(messages, std::memory_order_relaxed);
}

void idle_done(int32 messages)
{
    IdleCounter& c = counter();
    // fetch_sub returns the old value: with 3 busy, finishing 3 returns 3, so the count is now
    // zero. Taking the mutex before notifying keeps the wakeup from falling between a waiter's
    // test and its sleep.
    if (c.busy.fetch_sub(messages, std::memory_order_acq_rel) == messages) {
        std::lock_guard lock(c.mutex);
        c.idle.notify_all();
    }
}

status_t wait_for_idle(bigtime_t timeout)
{
    IdleCounter& c = counter();
    std::unique_lock lock(c.mutex);
    auto quiet = [&c] { return c.busy.load(std::memory_order_acquire) <= 0; };
    if (timeout == B_INFINITE_TIMEOUT) {
        c.idle.wait(lock, quiet);
        return B_OK;
    }
    return c.idle.wait_for(lock, std::chrono::microseconds(timeout), quiet) ? B_OK : B_TIMED_OUT;
}

} // namespace kit
