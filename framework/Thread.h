#pragma once

#include <atomic>
#include <support/SupportDefs.h>

namespace tovali {

// A platform thread whose body is Execute() of a derived class. The thread is
// created suspended; Resume starts it. Execute is expected to poll
// TerminateRequested() and return once it is set. Destroying the object ends a
// thread that never ran, and asks a running one to stop and waits for it; a
// derived class whose Execute may still run must Terminate and Wait in its own
// destructor, since the thread calls into it. The platform lets a thread suspend
// only itself, so Suspend works from within Execute.
class TThread {
public:
    TThread(const char* name, int32 priority);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Always true: only asks Execute to return.
    virtual bool Terminate();

    bool Resume();
    bool Suspend();
    bool IsSuspended() const;
    // Always true: blocks until the thread has ended.
    bool Wait();
    bool IsTerminated() const { return fTerminated; }
    bool SetName(const char* name);
    // With auto-delete the object deletes itself once Execute has returned.
    void SetAutoDelete(bool autoDelete) { fAutoDelete = autoDelete; }

    thread_id Thread() const { return fThread; }

protected:
    virtual int32 Execute() = 0;
    bool TerminateRequested() const { return fTerminateRequested; }

private:
    static status_t Starter(void* data);

    // The flags are written on one thread and read on the other.
    std::atomic<bool> fTerminateRequested = false;
    thread_id fThread = -1;
    std::atomic<bool> fAutoDelete = false;
    std::atomic<bool> fTerminated = false;
};

} // namespace tovali
