#include "framework/Thread.h"

#include <support/OS.h>

namespace tovali {

TThread::TThread(const char* name, int32 priority)
{
    fThread = spawn_thread(&TThread::Starter, name, priority, this);
}

TThread::~TThread()
{
    if (fThread < 0 || find_thread(nullptr) == fThread)
        return;
    // The platform ends only a thread that never ran; a running one is asked to
    // stop and waited for, so it never outlives the object it runs in.
    if (!fTerminated && kill_thread(fThread) == B_OK)
        return;
    fTerminateRequested = true;
    status_t exitValue = B_OK;
    wait_for_thread(fThread, &exitValue);
}

bool TThread::Terminate()
{
    fTerminateRequested = true;
    return true;
}

bool TThread::Resume()
{
    return resume_thread(fThread) == B_OK;
}

bool TThread::Suspend()
{
    return suspend_thread(fThread) == B_OK;
}

bool TThread::IsSuspended() const
{
    thread_info info;
    return get_thread_info(fThread, &info) == B_OK && info.state == B_THREAD_SUSPENDED;
}

bool TThread::Wait()
{
    status_t exitValue = B_OK;
    wait_for_thread(fThread, &exitValue);
    return true;
}

bool TThread::SetName(const char* name)
{
    return rename_thread(fThread, name) == B_OK;
}

status_t TThread::Starter(void* data)
{
    TThread* thread = static_cast<TThread*>(data);
    int32 result = thread->Execute();
    bool autoDelete = thread->fAutoDelete;
    thread->fTerminated = true;
    if (autoDelete)
        delete thread;
    return result;
}

} // namespace tovali
