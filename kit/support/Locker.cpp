/*
 * Builds a recursive lock from an owner and a count, both guarded by fLock. That mutex is held
 * only while the two are looked at or changed, not for as long as a caller holds the BLocker.
 */
#include <support/Locker.h>

#include "support/private/Deadline.h"

BLocker::BLocker() : BLocker("some BLocker")
{
}

BLocker::BLocker(const char* name) : fName(name != nullptr ? name : "some BLocker")
{
}

BLocker::BLocker(const char* name, bool) : BLocker(name)
{
}

bool BLocker::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLocker::LockWithTimeout(bigtime_t timeout)
{
    thread_id caller = find_thread(nullptr);
    std::unique_lock<std::mutex> lock(fLock);
    // A nested lock succeeds at once, whatever the timeout.
    if (fOwner == caller) {
        fCount++;
        return B_OK;
    }
    status_t status = kit::kernel::Deadline(B_RELATIVE_TIMEOUT, timeout)
        .Wait(fReleased, lock, [&] { return fCount == 0; });
    if (status != B_OK)
        return status;
    fOwner = caller;
    fCount = 1;
    return B_OK;
}

void BLocker::Unlock()
{
    thread_id caller = find_thread(nullptr);
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fOwner != caller || fCount == 0)
            return;
        if (--fCount > 0)
            return;
        // LockingThread reports -1 while the lock is free.
        fOwner = -1;
    }
    // Notifies after fLock is released, so the woken thread need not wait for it; one is enough,
    // as only one can take the lock.
    fReleased.notify_one();
}

bool BLocker::IsLocked() const
{
    thread_id caller = find_thread(nullptr);
    std::lock_guard<std::mutex> guard(fLock);
    return fCount > 0 && fOwner == caller;
}

thread_id BLocker::LockingThread() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fOwner;
}

int32 BLocker::CountLocks() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fCount;
}
