#include "app/MessageQueue.h"

#include <algorithm>
#include <app/Message.h>
#include <chrono>

#include <support/OS.h>

#include "app/private/Delivery.h"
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
    for (;;) {
        bigtime_t due = QueueDueTimers();
        if (fClosed || fWoken || !fMessages.empty())
            break;
        if (due == B_INFINITE_TIMEOUT)
            fNotEmpty.wait(lock);
        else
            fNotEmpty.wait_for(lock, std::chrono::microseconds(due - system_time()));
    }
    fWoken = false;
    if (fClosed)
        return false;
    while (!fMessages.empty()) {
        batch.push_back(std::move(fMessages.front()));
        fMessages.pop_front();
    }
    fNotFull.notify_all();
    return true;
}

bigtime_t BMessageQueue::QueueDueTimers()
{
    bigtime_t now = system_time();
    bigtime_t earliest = B_INFINITE_TIMEOUT;
    for (auto timer = fTimers.begin(); timer != fTimers.end();) {
        if (timer->next <= now) {
            if (fMessages.size() < fCapacity && !fClosed) {
                kit::idle_add(1);
                fMessages.push_back(std::make_unique<BMessage>(*timer->message));
            }
            if (timer->count > 0 && --timer->count == 0) {
                timer = fTimers.erase(timer);
                continue;
            }
            timer->next = std::max(timer->next + timer->interval, now);
        }
        earliest = std::min(earliest, timer->next);
        ++timer;
    }
    return earliest;
}

int32 BMessageQueue::AddTimer(kit::KitKey, const BMessage& message, const BMessenger& target,
    const BMessenger& replyTo, bigtime_t interval, int32 count)
{
    auto copy = std::make_unique<BMessage>(message);
    kit::MessageRouting& routing = copy->Routing(kit::kit_key());
    routing.replied = false;
    routing.delivered = false;
    routing.isReply = false;
    kit::set_target(routing, target.Token(kit::kit_key()), target.IsPreferredTarget(kit::kit_key()));
    kit::set_return_messenger(routing, replyTo);
    std::lock_guard lock(fMutex);
    int32 id = fNextTimer++;
    fTimers.push_back(Timer{id, std::move(copy), interval, count, system_time() + interval});
    fNotEmpty.notify_one();
    return id;
}

void BMessageQueue::RemoveTimer(kit::KitKey, int32 id)
{
    std::lock_guard lock(fMutex);
    std::erase_if(fTimers, [id](const Timer& timer) { return timer.id == id; });
}

status_t BMessageQueue::SetTimerInterval(kit::KitKey, int32 id, bigtime_t interval)
{
    std::lock_guard lock(fMutex);
    Timer* timer = FindTimer(id);
    if (timer == nullptr)
        return B_BAD_VALUE;
    if (interval < 0 || (interval == 0 && timer->count < 0))
        return B_BAD_VALUE;
    timer->interval = interval;
    timer->next = system_time() + interval;
    fNotEmpty.notify_one();
    return B_OK;
}

status_t BMessageQueue::SetTimerCount(kit::KitKey, int32 id, int32 count)
{
    std::lock_guard lock(fMutex);
    Timer* timer = FindTimer(id);
    if (timer == nullptr)
        return B_BAD_VALUE;
    if (count == 0 || count < -1 || (count < 0 && timer->interval == 0))
        return B_BAD_VALUE;
    timer->count = count;
    fNotEmpty.notify_one();
    return B_OK;
}

status_t BMessageQueue::GetTimerInfo(kit::KitKey, int32 id, bigtime_t* interval, int32* count) const
{
    std::lock_guard lock(fMutex);
    const Timer* timer = FindTimer(id);
    if (timer == nullptr)
        return B_BAD_VALUE;
    if (interval != nullptr)
        *interval = timer->interval;
    if (count != nullptr)
        *count = timer->count;
    return B_OK;
}

BMessageQueue::Timer* BMessageQueue::FindTimer(int32 id)
{
    auto found = std::find_if(
        fTimers.begin(), fTimers.end(), [id](const Timer& timer) { return timer.id == id; });
    return found != fTimers.end() ? &*found : nullptr;
}

const BMessageQueue::Timer* BMessageQueue::FindTimer(int32 id) const
{
    return const_cast<BMessageQueue*>(this)->FindTimer(id);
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
    std::vector<Timer> timers;
    {
        std::lock_guard lock(fMutex);
        fClosed = true;
        dropped.swap(fMessages);
        timers.swap(fTimers);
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
