/*
 * Runs threads on pthreads, with a shared ThreadRecord per thread that keeps its state under one
 * lock and one condition variable. spawn_thread creates the pthread at once, but thread_start
 * parks it until resume_thread or wait_for_thread sets started, or kill_thread sets killed. When
 * the thread ends, ExitGuard publishes the exit value and wakes the waiters. The calls that take
 * an id look up the record first and then test exited under its lock, because a thread can end
 * between the two steps.
 */
#include <support/OS.h>

#include "support/private/KernelName.h"
#include "support/private/ThreadTable.h"

#include <unistd.h>

using kit::kernel::ThreadRecord;
using kit::kernel::ThreadTable;

namespace {

// Linux takes names of up to 16 bytes including the terminator and refuses longer ones, hence the
// cut.
constexpr size_t kKernelNameLength = 15;

void set_kernel_name(pthread_t handle, const std::string& name)
{
    pthread_setname_np(handle, name.substr(0, kKernelNameLength).c_str());
}

// Marks the calling spawned thread exited, also when it leaves through
// exit_thread, and detaches it when no waiter is going to join it.
class ExitGuard {
public:
    explicit ExitGuard(std::shared_ptr<ThreadRecord> record) : fRecord(std::move(record)) {}
    // Joining and detaching exclude each other, and both are decided under the record's lock. If a
    // waiter has claimed the join, the thread stays joinable for it; if the thread ends first, it
    // detaches itself, and a waiter that gets the lock later just reads the stored exit value.
    ~ExitGuard()
    {
        {
            std::lock_guard<std::mutex> guard(fRecord->lock);
            fRecord->exitValue = kit::kernel::calling_thread_exit_value();
            fRecord->exited = true;
            if (!fRecord->joinClaimed) {
                pthread_detach(pthread_self());
                fRecord->detached = true;
            }
        }
        fRecord->changed.notify_all();
        ThreadTable::Default().Exited(fRecord->id);
    }
    ExitGuard(const ExitGuard&) = delete;
    ExitGuard& operator=(const ExitGuard&) = delete;

private:
    std::shared_ptr<ThreadRecord> fRecord;
};

void* thread_start(void* argument)
{
    // pthread_create passes one plain pointer, so the record travels in a heap-allocated
    // shared_ptr that this thread now owns and frees.
    std::unique_ptr<std::shared_ptr<ThreadRecord>> holder(
        static_cast<std::shared_ptr<ThreadRecord>*>(argument));
    std::shared_ptr<ThreadRecord> record = std::move(*holder);
    holder.reset();
    kit::kernel::set_calling_thread(record);

    bool killed = false;
    {
        // spawn_thread holds this lock until it has stored the handle, so a nonzero tid implies
        // that the handle is set.
        std::unique_lock<std::mutex> lock(record->lock);
        record->tid = gettid();
        set_kernel_name(pthread_self(), record->name);
        kit::kernel::apply_thread_priority(record->tid, record->priority);
        record->changed.wait(lock, [&] { return record->started || record->killed; });
        // A kill wins even if a waiter has set started in the meantime.
        killed = record->killed;
    }
    // Created after the lock is released, as its destructor takes the same lock. The killed path
    // passes through it too, so waiters get B_ERROR.
    ExitGuard guard(record);
    if (killed) {
        kit::kernel::calling_thread_exit_value() = B_ERROR;
        return nullptr;
    }
    kit::kernel::calling_thread_exit_value() = record->function(record->data);
    return nullptr;
}

std::shared_ptr<ThreadRecord> live_thread(thread_id id)
{
    return id > 0 ? ThreadTable::Default().Get(id) : nullptr;
}

bool is_caller(const ThreadRecord& record)
{
    auto current = kit::kernel::calling_thread();
    return current != nullptr && current->id == record.id;
}

} // namespace

thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data)
{
    if (function == nullptr)
        return B_BAD_VALUE;
    auto record = std::make_shared<ThreadRecord>();
    // The record is filled in before Add makes it reachable by id, so this needs no lock.
    record->spawned = true;
    record->function = function;
    record->data = data;
    record->name = kit::kernel::kernel_name(name, "thread");
    record->priority = priority;
    thread_id id = ThreadTable::Default().Add(record);
    if (id < 0)
        return id;

    bool created;
    {
        std::lock_guard<std::mutex> guard(record->lock);
        pthread_t handle;
        auto* holder = new std::shared_ptr<ThreadRecord>(record);
        created = pthread_create(&handle, nullptr, thread_start, holder) == 0;
        if (created)
            record->handle = handle;
        else
            delete holder;
    }
    if (!created) {
        ThreadTable::Default().Remove(id);
        return B_NO_MORE_THREADS;
    }
    return id;
}

status_t resume_thread(thread_id thread)
{
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited || record->killed)
        return B_BAD_THREAD_ID;
    // The first resume starts the thread; a later one only ends a suspension, and a thread already
    // running gives B_BAD_THREAD_STATE.
    if (!record->started)
        record->started = true;
    else if (record->suspended)
        record->suspended = false;
    else
        return B_BAD_THREAD_STATE;
    // One condition variable serves starting, suspending and exiting, so all waiters must wake to
    // test their own condition.
    record->changed.notify_all();
    return B_OK;
}

// A thread can suspend only itself: stopping another thread at an arbitrary point
// (inside malloc, holding a lock) is not safe. One that was never resumed is
// already suspended.
status_t suspend_thread(thread_id thread)
{
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    bool self = is_caller(*record);
    std::unique_lock<std::mutex> lock(record->lock);
    if (record->exited || record->killed)
        return B_BAD_THREAD_ID;
    if (!record->started)
        return B_OK;
    if (!self)
        return B_NOT_ALLOWED;
    record->suspended = true;
    // The wait gives up the lock, which lets resume_thread get in and clear the flag.
    record->changed.wait(lock, [&] { return !record->suspended; });
    return B_OK;
}

// Only the calling thread, or one that never ran, can be ended: ending another
// running thread would leave its locks held and its memory unreleased.
status_t kill_thread(thread_id thread)
{
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    // exit_thread does not return. It is called before the lock is taken because ExitGuard needs
    // that lock while the stack unwinds.
    if (is_caller(*record))
        exit_thread(B_ERROR);
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited || record->killed)
        return B_BAD_THREAD_ID;
    if (record->started)
        return B_NOT_ALLOWED;
    record->killed = true;
    record->changed.notify_all();
    return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    // A thread waiting for its own exit would never wake.
    if (is_caller(*record))
        return B_NOT_ALLOWED;

    bool join = false;
    status_t value;
    {
        std::unique_lock<std::mutex> lock(record->lock);
        // A pthread may be joined only once: the first waiter claims it, and others just wait for
        // exited.
        if (!record->exited && !record->detached && !record->joinClaimed) {
            record->joinClaimed = true;
            join = true;
        }
        // Waiting for a thread that was never resumed, or suspended itself,
        // would never end: it is started first.
        record->started = true;
        record->suspended = false;
        record->changed.notify_all();
        record->changed.wait(lock, [&] { return record->exited; });
        value = record->exitValue;
    }
    // exited is set before the pthread has fully ended; the join waits for the rest, outside the
    // lock.
    if (join)
        pthread_join(record->handle, nullptr);
    ThreadTable::Default().Remove(thread);
    if (exitValue != nullptr)
        *exitValue = value;
    return B_OK;
}

status_t rename_thread(thread_id thread, const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited)
        return B_BAD_THREAD_ID;
    record->name = kit::kernel::kernel_name(name, "thread");
    // With tid still 0 the thread has not reached its setup, where thread_start applies the name
    // stored here.
    if (record->tid != 0)
        set_kernel_name(record->handle, record->name);
    return B_OK;
}

status_t set_thread_priority(thread_id thread, int32 priority)
{
    if (priority < B_IDLE_PRIORITY || priority > B_REAL_TIME_PRIORITY)
        return B_BAD_VALUE;
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited)
        return B_BAD_THREAD_ID;
    // Success returns the former priority, not B_OK.
    int32 previous = record->priority;
    record->priority = priority;
    kit::kernel::apply_thread_priority(record->tid, priority);
    return previous;
}

thread_id find_thread(const char* name)
{
    if (name == nullptr) {
        auto current = kit::kernel::calling_thread();
        return current != nullptr ? current->id : B_NO_MORE_THREADS;
    }
    return ThreadTable::Default().FindByName(kit::kernel::kernel_name(name, ""));
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    auto record = live_thread(thread);
    if (record == nullptr)
        return B_BAD_THREAD_ID;
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited)
        return B_BAD_THREAD_ID;
    *info = thread_info{};
    info->thread = record->id;
    info->team = getpid();
    kit::kernel::copy_kernel_name(info->name, record->name);
    // A thread that was never resumed counts as suspended too.
    info->state = (!record->started || record->suspended) ? B_THREAD_SUSPENDED : B_THREAD_RUNNING;
    info->priority = record->priority;
    info->sem = -1;
    return B_OK;
}

void exit_thread(status_t exitValue)
{
    kit::kernel::calling_thread();
    // Stored before pthread_exit, because ExitGuard reads it during the unwinding.
    kit::kernel::calling_thread_exit_value() = exitValue;
    pthread_exit(nullptr);
}
