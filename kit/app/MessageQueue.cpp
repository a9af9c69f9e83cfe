/*
 * Holds messages between the threads that post them and the thread that takes them, under one
 * mutex with a condition for room and one for arrivals. Push can wait while the queue is full,
 * TakeAll empties it into a batch, and Close drops what is left and releases the waiters. A queued
 * message is counted with idle_add, and counted off when it is removed singly or dropped.
 */
#include "app/MessageQueue.h"

#include <algorithm>
#include <app/Message.h>
#include <chrono>

#include "app/private/Idle.h"
#include "support/private/KitKeyMaker.h"

// At least 1, since with 0 Push would find no room until the queue closes.
BMessageQueue::BMessageQueue(int32 capacity) : fCapacity(capacity > 0 ? size_t(capacity) : 1) {}

BMessageQueue::~BMessageQueue()
{
    Close(kit::kit_key());
}

void BMessageQueue::AddMessage(BMessage* message)
{
    // Push moves the message out only on success; with a closed queue it stays in owned and is
    // deleted here.
    std::unique_ptr<BMessage> owned(message);
    Push(kit::kit_key(), owned, 0, true);
}

bool BMessageQueue::RemoveMessage(BMessage* message)
{
    std::lock_guard lock(fMutex);
    auto found = std::find_if(fMessages.begin(), fMessages.end(),
        [message](const auto& queued) { return queued.get() == message; });
    if (found == fMessages.end())
        return false;
    found->release();
    fMessages.erase(found);
    kit::idle_done(1);
    fNotFull.notify_one();
    return true;
}

BMessage* BMessageQueue::NextMessage()
{
    std::lock_guard lock(fMutex);
    if (fMessages.empty())
        return nullptr;
    BMessage* first = fMessages.front().release();
    fMessages.pop_front();
    kit::idle_done(1);
    fNotFull.notify_one();
    return first;
}

BMessage* BMessageQueue::FindMessage(int32 index) const
{
    std::lock_guard lock(fMutex);
    if (index < 0 || size_t(index) >= fMessages.size())
        return nullptr;
    return fMessages[index].get();
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
    std::lock_guard lock(fMutex);
    for (const auto& message : fMessages) {
        // The index counts matches only, as && skips the decrement for other codes: index 1 gives
        // the second match.
        if (message->what == what && index-- == 0)
            return message.get();
    }
    return nullptr;
}

int32 BMessageQueue::CountMessages() const
{
    std::lock_guard lock(fMutex);
    return int32(fMessages.size());
}

bool BMessageQueue::IsEmpty() const
{
    return CountMessages() == 0;
}

status_t BMessageQueue::Push(kit::KitKey, std::unique_ptr<BMessage>& message, bigtime_t timeout,
    bool mayExceed)
{
    std::unique_lock lock(fMutex);
    auto room = [this] { return fClosed || fMessages.size() < fCapacity; };
    if (!mayExceed && !room()) {
        if (timeout == B_INFINITE_TIMEOUT)
            fNotFull.wait(lock, room);
        else if (timeout <= 0 || !fNotFull.wait_for(lock, std::chrono::microseconds(timeout), room))
            return timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
    }
    if (fClosed)
        return B_BAD_PORT_ID;
    kit::idle_add(1);
    fMessages.push_back(std::move(message));
    fNotEmpty.notify_one();
    return B_OK;
}

bool BMessageQueue::TakeAll(kit::KitKey, std::deque<std::unique_ptr<BMessage>>& batch)
{
    std::unique_lock lock(fMutex);
    fNotEmpty.wait(lock, [this] { return fClosed || fWoken || !fMessages.empty(); });
    // A wake-up is used up by one call, which may then return true with an empty batch.
    fWoken = false;
    if (fClosed)
        return false;
    while (!fMessages.empty()) {
        batch.push_back(std::move(fMessages.front()));
        fMessages.pop_front();
    }
    // No idle_done here: the messages are taken but not yet handled, so they still count as work.
    fNotFull.notify_all();
    return true;
}

void BMessageQueue::Wake(kit::KitKey)
{
    std::lock_guard lock(fMutex);
    fWoken = true;
    fNotEmpty.notify_one();
}

void BMessageQueue::Close(kit::KitKey)
{
    std::deque<std::unique_ptr<BMessage>> dropped;
    {
        std::lock_guard lock(fMutex);
        fClosed = true;
        // A second Close, such as the destructor's, finds the queue empty and counts off 0.
        dropped.swap(fMessages);
        fNotEmpty.notify_all();
        fNotFull.notify_all();
    }
    // Deleted outside the lock: a dropped synchronous message answers its sender.
    kit::idle_done(int32(dropped.size()));
}

bool BMessageQueue::IsClosed(kit::KitKey) const
{
    std::lock_guard lock(fMutex);
    return fClosed;
}
