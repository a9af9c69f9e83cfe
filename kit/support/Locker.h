#pragma once

#include <support/OS.h>

#include <condition_variable>
#include <mutex>
#include <string>

// A recursive lock: the thread that holds it may lock it again, and must unlock it
// as many times. Unlocking from a thread that does not hold it is ignored.
class BLocker {
public:
    BLocker();
    explicit BLocker(const char* name);
    // The platform's benaphore flag; every BLocker here behaves the same.
    BLocker(const char* name, bool benaphoreStyle);
    BLocker(const BLocker&) = delete;
    BLocker& operator=(const BLocker&) = delete;
    virtual ~BLocker() = default;

    bool Lock();
    // B_OK, B_TIMED_OUT, or B_WOULD_BLOCK for a timeout of 0.
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();

    const char* Name() const { return fName.c_str(); }
    // True when the calling thread holds the lock.
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

private:
    const std::string fName;
    mutable std::mutex fLock;
    std::condition_variable fReleased;
    thread_id fOwner = -1;
    int32 fCount = 0;
};
