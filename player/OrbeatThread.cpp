/*
 * Runs ThreadInit then ThreadCleanUp on the thread; Abort raises the quit flag, polls for the
 * finish and then joins.
 */
#include "player/OrbeatThread.h"

OrbeatThread::~OrbeatThread()
{
    Abort();
}

int32 OrbeatThread::Main()
{
    ThreadInit();
    ThreadCleanUp();
    return 0;
}

bool OrbeatThread::Abort()
{
    fQuitRequest = 1;
    // On timeout the join is skipped, since it would block without limit.
    if (!WaitUntilFinished())
        return false;
    Join();
    return true;
}

status_t OrbeatThread::MainStarter(void* data)
{
    return static_cast<OrbeatThread*>(data)->Main();
}

bool OrbeatThread::WaitUntilFinished()
{
    bigtime_t deadline = system_time() + kAbortTimeout;
    while (fFinished == 0) {
        if (system_time() > deadline)
            return false;
        snooze(1000);
    }
    return true;
}

void OrbeatThread::Join()
{
    if (fThread < 0)
        return;
    status_t exitValue = 0;
    wait_for_thread(fThread, &exitValue);
    // Marks the thread as joined, so a repeated Abort does not wait for it again.
    fThread = -1;
}
