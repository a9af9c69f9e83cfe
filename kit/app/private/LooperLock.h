#pragma once

#include <condition_variable>
#include <mutex>
#include <support/SupportDefs.h>

namespace kit {

// The calling thread's id, looked up once per thread.
thread_id calling_thread();

// The lock of a looper: recursive, with a timeout, and able to die. Once the
// looper is being deleted the lock is marked dead, and every waiter and every
// later attempt fails instead of touching the gone looper. Shared by the looper
// and by whoever looked it up in the registry, so it outlives the looper.
class LooperLock {
public:
    // B_OK, B_TIMED_OUT (B_WOULD_BLOCK for a zero timeout) or B_BAD_VALUE once dead.
    status_t Acquire(bigtime_t timeout = B_INFINITE_TIMEOUT);
    void Release();
    // Releases every hold of the calling thread; returns how many it held.
    int32 ReleaseAll();
    // Releases one hold of owner, whichever thread calls.
    void ReleaseHeldBy(thread_id owner);
    void Kill();

    bool IsHeldByCaller() const;
    thread_id Owner() const;
    int32 Count() const;
    int32 Requests() const;
    bool IsDead() const;

private:
    mutable std::mutex fMutex;
    std::condition_variable fFree;
    thread_id fOwner = -1;
    int32 fCount = 0;
    int32 fWaiting = 0;
    bool fDead = false;
};

} // namespace kit
