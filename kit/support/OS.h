#pragma once

#include <support/SupportDefs.h>

// Kernel-style services: threads, counting semaphores, ports and time. Names are
// full names of up to B_OS_NAME_LENGTH - 1 bytes, kept by the kit itself.

constexpr int32 B_OS_NAME_LENGTH = 32;

// Flags of the _etc calls.
enum {
    B_CAN_INTERRUPT = 0x01,
    B_CHECK_PERMISSION = 0x04,
    B_TIMEOUT = 0x08,
    B_RELATIVE_TIMEOUT = 0x08,
    B_ABSOLUTE_TIMEOUT = 0x10,
};

// Thread priorities.
enum {
    B_IDLE_PRIORITY = 0,
    B_LOWEST_ACTIVE_PRIORITY = 1,
    B_LOW_PRIORITY = 5,
    B_NORMAL_PRIORITY = 10,
    B_DISPLAY_PRIORITY = 15,
    B_URGENT_DISPLAY_PRIORITY = 20,
    B_REAL_TIME_DISPLAY_PRIORITY = 100,
    B_URGENT_PRIORITY = 110,
    B_REAL_TIME_PRIORITY = 120,
};

typedef status_t (*thread_func)(void* data);

enum thread_state {
    B_THREAD_RUNNING = 1,
    B_THREAD_READY,
    B_THREAD_RECEIVING,
    B_THREAD_ASLEEP,
    B_THREAD_SUSPENDED,
    B_THREAD_WAITING,
};

struct thread_info {
    thread_id thread;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    thread_state state;
    int32 priority;
    sem_id sem;
    bigtime_t user_time;
    bigtime_t kernel_time;
    void* stack_base;
    void* stack_end;
};

// A spawned thread waits, suspended, until resume_thread starts it.
thread_id spawn_thread(thread_func function, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t suspend_thread(thread_id thread);
status_t kill_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* exitValue);
status_t rename_thread(thread_id thread, const char* name);
// Returns the previous priority, or an error code.
status_t set_thread_priority(thread_id thread, int32 priority);
// A null name finds the calling thread; otherwise the thread with that full name.
thread_id find_thread(const char* name);
status_t get_thread_info(thread_id thread, thread_info* info);
void exit_thread(status_t exitValue);

struct sem_info {
    sem_id sem;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 count;
    thread_id latest_holder;
};

sem_id create_sem(int32 count, const char* name);
// Deleting a semaphore wakes its waiters with B_BAD_SEM_ID.
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
status_t get_sem_count(sem_id sem, int32* count);
status_t get_sem_info(sem_id sem, sem_info* info);

struct port_info {
    port_id port;
    team_id team;
    char name[B_OS_NAME_LENGTH];
    int32 capacity;
    int32 queue_count;
    int32 total_count;
};

// Ports are bounded queues of (code, bytes). A named port can be found by name from
// every process of the same user; such a found port of another process can be
// written to but not read.
port_id create_port(int32 capacity, const char* name);
port_id find_port(const char* name);
status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize);
status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
    uint32 flags, bigtime_t timeout);
ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize);
ssize_t read_port_etc(port_id port, int32* code, void* buffer, size_t bufferSize, uint32 flags,
    bigtime_t timeout);
ssize_t port_buffer_size(port_id port);
ssize_t port_buffer_size_etc(port_id port, uint32 flags, bigtime_t timeout);
ssize_t port_count(port_id port);
status_t get_port_info(port_id port, port_info* info);
// Closing refuses further writes; readers still drain what is queued.
status_t close_port(port_id port);
status_t delete_port(port_id port);

// Microseconds since an arbitrary start, monotonic.
bigtime_t system_time();
status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, int timebase);

constexpr int B_SYSTEM_TIMEBASE = 0;
