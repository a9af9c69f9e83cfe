/*
 * Implements counting semaphores for the threads of one process, each with its own mutex and
 * condition variable. A call looks its id up in the table, gets a shared_ptr and then works under
 * the semaphore's own lock, so the table lock is not held while a thread blocks. Deletion takes
 * the entry out of the table first and then marks the record, which the waiters still hold, so
 * they wake up and return B_BAD_SEM_ID.
 */
#include <support/OS.h>

#include "support/private/Deadline.h"
#include "support/private/KernelName.h"

#include <map>
#include <memory>
#include <unistd.h>
#include "support/private/NeverDestroyed.h"

namespace {

struct Semaphore {
    std::mutex lock;
    std::condition_variable changed;
    std::string name;
    int32 count = 0;
    // Stays -1 until the first successful acquire; a release does not clear it.
    thread_id latestHolder = -1;
    bool deleted = false;
};

// The process's semaphores by id; ids count up from 1 and are never reused.
class SemaphoreTable {
public:
    static SemaphoreTable& Default()
    {
        static kit::NeverDestroyed<SemaphoreTable> siTable;
        return *siTable;
    }

    sem_id Add(std::shared_ptr<Semaphore> semaphore)
    {
        std::lock_guard<std::mutex> guard(fLock);
        // Stopping here keeps the increment below from overflowing.
        if (fNextId == INT32_MAX)
            return B_NO_MORE_SEMS;
        fSemaphores[fNextId] = std::move(semaphore);
        return fNextId++;
    }

    std::shared_ptr<Semaphore> Get(sem_id id) const
    {
        std::lock_guard<std::mutex> guard(fLock);
        auto found = fSemaphores.find(id);
        return found != fSemaphores.end() ? found->second : nullptr;
    }

    // Looking up and erasing under one lock lets just one of two concurrent deletions get the
    // semaphore; the other finds nothing.
    std::shared_ptr<Semaphore> Take(sem_id id)
    {
        std::lock_guard<std::mutex> guard(fLock);
        auto found = fSemaphores.find(id);
        if (found == fSemaphores.end())
            return nullptr;
        auto semaphore = std::move(found->second);
        fSemaphores.erase(found);
        return semaphore;
    }

private:
    mutable std::mutex fLock;
    sem_id fNextId = 1;
    std::map<sem_id, std::shared_ptr<Semaphore>> fSemaphores;
};

} // namespace

sem_id create_sem(int32 count, const char* name)
{
    if (count < 0)
        return B_BAD_VALUE;
    auto semaphore = std::make_shared<Semaphore>();
    semaphore->count = count;
    semaphore->name = kit::kernel::kernel_name(name, "unnamed semaphore");
    return SemaphoreTable::Default().Add(std::move(semaphore));
}

status_t delete_sem(sem_id sem)
{
    auto semaphore = SemaphoreTable::Default().Take(sem);
    if (semaphore == nullptr)
        return B_BAD_SEM_ID;
    {
        std::lock_guard<std::mutex> guard(semaphore->lock);
        // Set under the lock, so a waiter cannot miss it between testing its condition and going
        // to sleep.
        semaphore->deleted = true;
    }
    semaphore->changed.notify_all();
    return B_OK;
}

status_t acquire_sem(sem_id sem)
{
    // Without a timeout flag the timeout of 0 is ignored and the wait has no limit.
    return acquire_sem_etc(sem, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout)
{
    if (count < 1)
        return B_BAD_VALUE;
    auto semaphore = SemaphoreTable::Default().Get(sem);
    if (semaphore == nullptr)
        return B_BAD_SEM_ID;
    kit::kernel::Deadline deadline(flags, timeout);
    thread_id caller = find_thread(nullptr);

    std::unique_lock<std::mutex> lock(semaphore->lock);
    status_t status = deadline.Wait(semaphore->changed, lock,
        [&] { return semaphore->deleted || semaphore->count >= count; });
    // Deletion also ends the wait with B_OK, so it is tested before the status.
    if (semaphore->deleted)
        return B_BAD_SEM_ID;
    if (status != B_OK)
        return status;
    // The whole amount is taken at once: with a count of 1, a request for 3 waits, and after a
    // release of 2 it leaves 0.
    semaphore->count -= count;
    semaphore->latestHolder = caller;
    return B_OK;
}

status_t release_sem(sem_id sem)
{
    return release_sem_etc(sem, 1, 0);
}

status_t release_sem_etc(sem_id sem, int32 count, uint32)
{
    if (count < 1)
        return B_BAD_VALUE;
    auto semaphore = SemaphoreTable::Default().Get(sem);
    if (semaphore == nullptr)
        return B_BAD_SEM_ID;
    {
        std::lock_guard<std::mutex> guard(semaphore->lock);
        if (semaphore->deleted)
            return B_BAD_SEM_ID;
        // The subtraction cannot overflow, as the amount is at least 1, whereas adding first
        // could.
        if (semaphore->count > INT32_MAX - count)
            return B_BAD_VALUE;
        semaphore->count += count;
    }
    // Waiters may want different amounts; waking just one could pick one that still has too little
    // while another could go on.
    semaphore->changed.notify_all();
    return B_OK;
}

status_t get_sem_count(sem_id sem, int32* count)
{
    if (count == nullptr)
        return B_BAD_VALUE;
    auto semaphore = SemaphoreTable::Default().Get(sem);
    if (semaphore == nullptr)
        return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> guard(semaphore->lock);
    *count = semaphore->count;
    return B_OK;
}

status_t get_sem_info(sem_id sem, sem_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    auto semaphore = SemaphoreTable::Default().Get(sem);
    if (semaphore == nullptr)
        return B_BAD_SEM_ID;
    std::lock_guard<std::mutex> guard(semaphore->lock);
    *info = sem_info{};
    info->sem = sem;
    info->team = getpid();
    kit::kernel::copy_kernel_name(info->name, semaphore->name);
    info->count = semaphore->count;
    info->latest_holder = semaphore->latestHolder;
    return B_OK;
}
