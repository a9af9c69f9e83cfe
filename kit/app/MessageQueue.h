#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>
#include <app/Messenger.h>
#include <support/KitKey.h>
#include <support/SupportDefs.h>

class BMessage;

// The queue of a looper: messages in the order they were posted, at most
// capacity of them. A sender that finds it full waits for room (within its
// timeout); the looper's thread takes everything queued at once and dispatches
// the batch outside the queue's lock. The queue also keeps the timers of
// message runners aimed at its looper: the looper's thread wakes when one is
// due and queues its copy itself, so a timer costs no other thread.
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
    // Timers: copies of message for target, queued by TakeAll every interval,
    // count times or without end (-1). A copy that finds the queue full is
    // dropped. Once RemoveTimer has returned no more copies are queued. The
    // interval and count are checked by the caller.
    int32 AddTimer(kit::KitKey, const BMessage& message, const BMessenger& target,
        const BMessenger& replyTo, bigtime_t interval, int32 count);
    void RemoveTimer(kit::KitKey, int32 id);
    // The next copy goes one new interval from now.
    status_t SetTimerInterval(kit::KitKey, int32 id, bigtime_t interval);
    status_t SetTimerCount(kit::KitKey, int32 id, int32 count);
    status_t GetTimerInfo(kit::KitKey, int32 id, bigtime_t* interval, int32* count) const;

    // Refuses further messages and deletes the queued ones.
    void Close(kit::KitKey);
    bool IsClosed(kit::KitKey) const;

private:
    struct Timer {
        int32 id;
        std::unique_ptr<BMessage> message;
        bigtime_t interval;
        int32 count;
        bigtime_t next;
    };

    // With the mutex held: queues the copies of the timers that are due and
    // gives the time the next one is due (B_INFINITE_TIMEOUT when none).
    bigtime_t QueueDueTimers();
    Timer* FindTimer(int32 id);
    const Timer* FindTimer(int32 id) const;

    const size_t fCapacity;
    mutable std::mutex fMutex;
    std::condition_variable fNotEmpty;
    std::condition_variable fNotFull;
    std::deque<std::unique_ptr<BMessage>> fMessages;
    std::vector<Timer> fTimers;
    int32 fNextTimer = 1;
    bool fWoken = false;
    bool fClosed = false;
};
