#pragma once

#include <support/OS.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>

namespace kit::kernel {

// What the kit knows of one thread. A spawned thread lives through: created
// (waiting to be resumed), running, possibly suspended by itself, exited, and
// joined by a waiter or detached by itself when nobody waits. Threads the kit did
// not spawn are adopted the first time they ask for their id.
struct ThreadRecord {
    thread_id id = 0;
    bool spawned = false;
    thread_func function = nullptr;
    void* data = nullptr;

    // Everything below is guarded by lock.
    std::mutex lock;
    std::condition_variable changed;
    std::string name;
    int32 priority = B_NORMAL_PRIORITY;
    pthread_t handle{};
    pid_t tid = 0;
    bool started = false;
    bool suspended = false;
    bool killed = false;
    bool exited = false;
    bool joinClaimed = false;
    bool detached = false;
    status_t exitValue = B_OK;
};

// Applies a priority as the niceness of a kernel thread; failing to is not an error.
void apply_thread_priority(pid_t tid, int32 priority);

} // namespace kit::kernel
