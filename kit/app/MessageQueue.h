#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <support/KitKey.h>
#include <support/SupportDefs.h>

class BMessage;

// The queue of a looper: messages in the order they were posted, at most
// capacity of them. A sender that finds it full waits for room (within its
// timeout); the looper's thread takes everything queued at once and dispatches
// the batch outside the queue's lock.
class BMessageQueue {
public:
    explicit BMessageQueue(int32 capacity = 200);
    ~BMessageQueue();
    BMessageQueue(const BMessageQueue&) = delete;
    BMessageQueue& operator=(const BMessageQueue&) = delete;

    // Takes ownership; never waits for room.
    void AddMessage(BMessage* message);
    // Gives ownership back to the caller when the message was queued.
    bool RemoveMessage(BMessage* message);
    // The first queued message, which the caller then owns; null when empty.
    BMessage* NextMessage();
    BMessage* FindMessage(int32 index) const;
    BMessage* FindMessage(uint32 what, int32 index = 0) const;
    int32 CountMessages() const;
    bool IsEmpty() const;

    // For the kit only. Queues the message, waiting for room up to timeout unless
    // mayExceed (the looper's own thread, or a thread that holds the looper's
    // lock, must never wait on a queue only that looper empties). On success the
    // queue owns the message and message is null. B_BAD_PORT_ID once closed.
    status_t Push(kit::KitKey, std::unique_ptr<BMessage>& message, bigtime_t timeout,
        bool mayExceed);
    // Waits until a message is queued, Wake is called or the queue is closed, then
    // moves every queued message into batch. Returns false once closed.
    bool TakeAll(kit::KitKey, std::deque<std::unique_ptr<BMessage>>& batch);
    // Makes a waiting TakeAll return.
    void Wake(kit::KitKey);
    // Refuses further messages and deletes the queued ones.
    void Close(kit::KitKey);
    bool IsClosed(kit::KitKey) const;

private:
    const size_t fCapacity;
    mutable std::mutex fMutex;
    std::condition_variable fNotEmpty;
    std::condition_variable fNotFull;
    std::deque<std::unique_ptr<BMessage>> fMessages;
    bool fWoken = false;
    bool fClosed = false;
};
