/*
 * Passes messages from writers to readers under a single mutex. Writers wait on fWritable and
 * readers on fReadable, for conditions over the messages and the closed and deleted flags that
 * fLock guards. Changes are made under the lock and announced after it is released. They wake all
 * waiters, because one that wakes need not use up what it waited for: WaitForRoom takes no room
 * and NextSize removes no message.
 */
#include "support/private/PortQueue.h"

#include <algorithm>
#include <cstring>

namespace kit::kernel {

PortQueue::PortQueue(int32 capacity, std::string name)
    : fName(std::move(name)), fCapacity(capacity)
{
}

status_t PortQueue::Write(int32 code, const void* buffer, size_t size, const Deadline& deadline)
{
    return Write(code, buffer, size, deadline, [] {});
}

status_t PortQueue::Write(int32 code, const void* buffer, size_t size, const Deadline& deadline,
    const std::function<void()>& accepted)
{
    if ((buffer == nullptr && size > 0) || size > kMaxMessageSize)
        return B_BAD_VALUE;
    // Copied before locking, so that a large message does not hold up other users of the queue.
    Message message{code, std::vector<char>(size)};
    if (size > 0)
        std::memcpy(message.bytes.data(), buffer, size);

    std::unique_lock<std::mutex> lock(fLock);
    status_t status = deadline.Wait(fWritable, lock, [&] {
        return fDeleted || fClosed || int32(fMessages.size()) < fCapacity;
    });
    // Checked before the wait's status, so a queue closed or deleted by the time the wait ends
    // gives B_BAD_PORT_ID even if the deadline passed too.
    if (fDeleted || fClosed)
        return B_BAD_PORT_ID;
    if (status != B_OK)
        return status;
    // The lock is held from the successful wait to the push, so no other writer can take the room
    // once success was announced.
    accepted();
    fMessages.push_back(std::move(message));
    fTotalCount++;
    lock.unlock();
    fReadable.notify_all();
    return B_OK;
}

status_t PortQueue::WaitForRoom(const Deadline& deadline)
{
    std::unique_lock<std::mutex> lock(fLock);
    status_t status = deadline.Wait(fWritable, lock, [&] {
        return fDeleted || fClosed || int32(fMessages.size()) < fCapacity;
    });
    return fDeleted || fClosed ? B_BAD_PORT_ID : status;
}

status_t PortQueue::WaitReadable(std::unique_lock<std::mutex>& lock, const Deadline& deadline)
{
    status_t status = deadline.Wait(fReadable, lock,
        [&] { return fDeleted || fClosed || !fMessages.empty(); });
    // A closed queue stays readable until empty: with two messages left, two reads succeed and the
    // third gets B_BAD_PORT_ID.
    if (fDeleted || (fMessages.empty() && fClosed))
        return B_BAD_PORT_ID;
    return status;
}

ssize_t PortQueue::Read(int32* code, void* buffer, size_t size, const Deadline& deadline)
{
    if (code == nullptr || (buffer == nullptr && size > 0))
        return B_BAD_VALUE;
    std::unique_lock<std::mutex> lock(fLock);
    status_t status = WaitReadable(lock, deadline);
    if (status != B_OK)
        return status;
    Message message = std::move(fMessages.front());
    fMessages.pop_front();
    lock.unlock();
    fWritable.notify_all();

    // The message has left the queue, so the copy needs no lock. What does not fit is lost: 100
    // bytes read into a buffer of 40 return 40.
    size_t copied = std::min(size, message.bytes.size());
    if (copied > 0)
        std::memcpy(buffer, message.bytes.data(), copied);
    *code = message.code;
    return ssize_t(copied);
}

ssize_t PortQueue::NextSize(const Deadline& deadline)
{
    std::unique_lock<std::mutex> lock(fLock);
    status_t status = WaitReadable(lock, deadline);
    if (status != B_OK)
        return status;
    return ssize_t(fMessages.front().bytes.size());
}

ssize_t PortQueue::Count() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return ssize_t(fMessages.size());
}

void PortQueue::Info(port_info* info) const
{
    std::lock_guard<std::mutex> guard(fLock);
    info->capacity = fCapacity;
    info->queue_count = int32(fMessages.size());
    info->total_count = fTotalCount;
}

status_t PortQueue::Close()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fClosed)
            return B_BAD_PORT_ID;
        fClosed = true;
    }
    fReadable.notify_all();
    fWritable.notify_all();
    return B_OK;
}

void PortQueue::Delete()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fDeleted = true;
        fMessages.clear();
    }
    fReadable.notify_all();
    fWritable.notify_all();
}

} // namespace kit::kernel
