#pragma once

#include "support/private/Deadline.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kit::kernel {

// The queue of one port of this process: messages of (code, bytes) in arrival
// order, at most capacity of them. Writers wait while it is full, readers while it
// is empty. Closing refuses writes and lets readers drain; deleting wakes everyone
// with B_BAD_PORT_ID.
class PortQueue {
public:
    static constexpr int32 kMaxCapacity = 4096;
    static constexpr size_t kMaxMessageSize = 16 * 1024 * 1024;

    PortQueue(int32 capacity, std::string name);

    const std::string& Name() const { return fName; }
    int32 Capacity() const { return fCapacity; }

    status_t Write(int32 code, const void* buffer, size_t size, const Deadline& deadline);
    // As Write, but calls accepted (with the queue locked) once the message is
    // sure to be queued and before any reader can see it, so a remote writer learns
    // of its success even when the reader ends its process right after reading.
    status_t Write(int32 code, const void* buffer, size_t size, const Deadline& deadline,
        const std::function<void()>& accepted);
    // Waits until the queue has room for a message: B_OK, or why it has none
    // (B_BAD_PORT_ID once closed or deleted). Nothing is written.
    status_t WaitForRoom(const Deadline& deadline);
    // Copies at most size bytes of the next message and removes it; returns the
    // number of bytes copied.
    ssize_t Read(int32* code, void* buffer, size_t size, const Deadline& deadline);
    ssize_t NextSize(const Deadline& deadline);
    ssize_t Count() const;
    void Info(port_info* info) const;
    status_t Close();
    void Delete();

private:
    struct Message {
        int32 code;
        std::vector<char> bytes;
    };

    // Waits for a message to read: B_OK, or why there is none.
    status_t WaitReadable(std::unique_lock<std::mutex>& lock, const Deadline& deadline);

    const std::string fName;
    const int32 fCapacity;
    mutable std::mutex fLock;
    std::condition_variable fReadable;
    std::condition_variable fWritable;
    std::deque<Message> fMessages;
    int32 fTotalCount = 0;
    bool fClosed = false;
    bool fDeleted = false;
};

} // namespace kit::kernel
