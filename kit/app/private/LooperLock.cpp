/*
 * Implements a recursive lock from a mutex, an owner and a hold count. The mutex is held only
 * briefly to guard these fields; waiting for the lock itself happens on the condition variable.
 * Releasing the last hold wakes one waiter, while killing the lock wakes them all so that each can
 * fail.
 */
#include "app/private/LooperLock.h"

#include <chrono>
#include <support/OS.h>

namespace kit {

thread_id calling_thread()
{
    thread_local thread_id tId = find_thread(nullptr);
    return tId;
}

status_t LooperLock::Acquire(bigtime_t timeout)
{
    thread_id self = calling_thread();
    std::unique_lock lock(fMutex);
    if (fDead)
        return B_BAD_VALUE;
    if (fOwner == self) {
        // Three acquires by the owner need three releases before another thread gets the lock.
        fCount++;
        return B_OK;
    }
    auto available = [this] { return fDead || fCount == 0; };
    fWaiting++;
    bool got = true;
    if (timeout == B_INFINITE_TIMEOUT)
        fFree.wait(lock, available);
    else
        got = fFree.wait_for(lock, std::chrono::microseconds(timeout > 0 ? timeout : 0), available);
    fWaiting--;
    // Tested before the timeout, because death also ends the wait and must not pass for a free
    // lock.
    if (fDead)
        return B_BAD_VALUE;
    if (!got)
        return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
    fOwner = self;
    fCount = 1;
    return B_OK;
}

void LooperLock::Release()
{
    std::lock_guard lock(fMutex);
    if (fOwner != calling_thread() || fCount == 0)
        return;
    if (--fCount == 0) {
        fOwner = -1;
        fFree.notify_one();
    }
}

int32 LooperLock::ReleaseAll()
{
    std::lock_guard lock(fMutex);
    if (fOwner != calling_thread())
        return 0;
    // The count is returned so that a caller can take the same number of holds again later.
    int32 held = fCount;
    fCount = 0;
    fOwner = -1;
    fFree.notify_one();
    return held;
}

void LooperLock::ReleaseHeldBy(thread_id owner)
{
    std::lock_guard lock(fMutex);
    if (fOwner != owner || fCount == 0)
        return;
    if (--fCount == 0) {
        fOwner = -1;
        fFree.notify_one();
    }
}

void LooperLock::Kill()
{
    std::lock_guard lock(fMutex);
    fDead = true;
    fFree.notify_all();
}

bool LooperLock::IsHeldByCaller() const
{
    std::lock_guard lock(fMutex);
    return fOwner == calling_thread() && fCount > 0;
}

thread_id LooperLock::Owner() const
{
    std::lock_guard lock(fMutex);
    return fOwner;
}

int32 LooperLock::Count() const
{
    std::lock_guard lock(fMutex);
    return fCount;
}

int32 LooperLock::Requests() const
{
    std::lock_guard lock(fMutex);
    // The holder counts once however deep its holds are: held three deep with two threads waiting
    // gives 3.
    return fWaiting + (fCount > 0 ? 1 : 0);
}

bool LooperLock::IsDead() const
{
    std::lock_guard lock(fMutex);
    return fDead;
}

} // namespace kit
