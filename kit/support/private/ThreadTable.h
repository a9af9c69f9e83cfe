#pragma once

#include "support/private/ThreadRecord.h"

#include <deque>
#include <map>

namespace kit::kernel {

// The process's threads by id. Ids count up from 1 and are never reused. Records of
// exited threads stay until a waiter collects their exit value; only the most
// recent ones are kept when nobody ever waits. The table's lock may be taken
// before a record's lock, never while holding one.
class ThreadTable {
public:
    static ThreadTable& Default();

    thread_id Add(std::shared_ptr<ThreadRecord> record);
    std::shared_ptr<ThreadRecord> Get(thread_id id) const;
    void Remove(thread_id id);
    void Exited(thread_id id);
    // The live thread with this full name, or B_NAME_NOT_FOUND.
    thread_id FindByName(const std::string& name) const;

private:
    static constexpr size_t kKeptExited = 1024;

    mutable std::mutex fLock;
    int32 fNextId = 1;
    std::map<thread_id, std::shared_ptr<ThreadRecord>> fThreads;
    std::deque<thread_id> fExited;
};

// The calling thread's record, adopting the thread when the kit did not spawn it.
std::shared_ptr<ThreadRecord> calling_thread();
// Makes record the calling thread's own record; exitValue receives exit_thread's value.
void set_calling_thread(std::shared_ptr<ThreadRecord> record);
status_t& calling_thread_exit_value();

} // namespace kit::kernel
