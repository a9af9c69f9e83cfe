/*
 * Keeps the process's thread records by id and gives each thread quick access to its own through a
 * thread-local holder. calling_thread() adopts a thread not seen before, and the holder's
 * destructor takes that record out again when the thread ends. Spawned threads are given their
 * record through set_calling_thread() instead.
 */
#include "support/private/ThreadTable.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>
#include "support/private/NeverDestroyed.h"

namespace kit::kernel {

namespace {

// Adopted threads leave the table when they end, through this thread-local
// holder's destructor; spawned threads leave it through their start routine.
struct CurrentThread {
    std::shared_ptr<ThreadRecord> record;
    status_t exitValue = B_OK;

    ~CurrentThread()
    {
        if (record == nullptr || record->spawned)
            return;
        {
            std::lock_guard<std::mutex> guard(record->lock);
            record->exited = true;
        }
        // The record's lock is released first, so woken waiters can take it at once and Remove()
        // does not take the table's lock while a record's is held.
        record->changed.notify_all();
        ThreadTable::Default().Remove(record->id);
    }
};

thread_local CurrentThread tCurrent;

std::string kernel_thread_name()
{
    char name[32] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0)
        return "thread";
    return name;
}

} // namespace

void apply_thread_priority(pid_t tid, int32 priority)
{
    if (tid <= 0)
        return;
    // Niceness runs opposite to priority: 5 above normal gives -5, and 30 above is held at -10.
    int nice = std::clamp(B_NORMAL_PRIORITY - priority, -10, 19);
    // On Linux a thread id given here changes that thread alone. Raising a priority may need
    // privileges, so the result is ignored.
    setpriority(PRIO_PROCESS, id_t(tid), nice);
}

ThreadTable& ThreadTable::Default()
{
    // Threads may still end after static destruction began.
    static NeverDestroyed<ThreadTable> siTable;
    return *siTable;
}

thread_id ThreadTable::Add(std::shared_ptr<ThreadRecord> record)
{
    std::lock_guard<std::mutex> guard(fLock);
    if (fNextId == INT32_MAX)
        return B_NO_MORE_THREADS;
    record->id = fNextId++;
    fThreads[record->id] = std::move(record);
    // The record pointer has been moved into the map, so the id is worked out from the counter.
    return fNextId - 1;
}

std::shared_ptr<ThreadRecord> ThreadTable::Get(thread_id id) const
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fThreads.find(id);
    return found != fThreads.end() ? found->second : nullptr;
}

void ThreadTable::Remove(thread_id id)
{
    std::lock_guard<std::mutex> guard(fLock);
    fThreads.erase(id);
}

void ThreadTable::Exited(thread_id id)
{
    std::lock_guard<std::mutex> guard(fLock);
    fExited.push_back(id);
    // The 1025th waiting id pushes out the oldest. Erasing an id that Remove() already took is
    // harmless.
    while (fExited.size() > kKeptExited) {
        fThreads.erase(fExited.front());
        fExited.pop_front();
    }
}

thread_id ThreadTable::FindByName(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& [id, record] : fThreads) {
        std::lock_guard<std::mutex> recordGuard(record->lock);
        if (!record->exited && !record->killed && record->name == name)
            return id;
    }
    return B_NAME_NOT_FOUND;
}

std::shared_ptr<ThreadRecord> calling_thread()
{
    if (tCurrent.record != nullptr)
        return tCurrent.record;
    auto record = std::make_shared<ThreadRecord>();
    record->name = kernel_thread_name();
    record->handle = pthread_self();
    record->tid = gettid();
    record->started = true;
    record->detached = true;
    // With no ids left the caller gets a null pointer, and the next call tries again.
    if (ThreadTable::Default().Add(record) < 0)
        return nullptr;
    tCurrent.record = record;
    return record;
}

void set_calling_thread(std::shared_ptr<ThreadRecord> record)
{
    tCurrent.record = std::move(record);
}

status_t& calling_thread_exit_value()
{
    // The reference is to the calling thread's own variable and must not outlive that thread.
    return tCurrent.exitValue;
}

} // namespace kit::kernel
