#pragma once

#include <atomic>
#include <support/OS.h>

// A minimal thread object: Main runs on the thread that MainStarter starts. The
// owner asks it to stop with Abort, which waits for Main to say it has finished.
class OrbeatThread {
public:
    OrbeatThread() = default;
    virtual ~OrbeatThread();
    OrbeatThread(const OrbeatThread&) = delete;
    OrbeatThread& operator=(const OrbeatThread&) = delete;

    virtual int32 Main();

    // Sets the quit request and waits, in steps of 1 ms, until the thread has
    // finished. The wait is bounded so that a thread that never finishes cannot
    // hang its owner; false when it ran out.
    bool Abort();
    void ThreadInit() {}
    void ThreadCleanUp() { fFinished = 1; }
    static status_t MainStarter(void* data);

    // How long Abort waits for the thread at most.
    static constexpr bigtime_t kAbortTimeout = 3000000;

protected:
    // Waits for the thread's end once Main has said it finished.
    void Join();
    bool WaitUntilFinished();

    thread_id fThread = -1;
    std::atomic<int32> fQuitRequest{0};
    std::atomic<int32> fFinished{1};
};
