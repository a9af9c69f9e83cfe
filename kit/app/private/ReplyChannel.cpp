/*
 * Lets a thread wait for the answer to its synchronous send. Begin numbers an exchange, and Wait
 * or Abandon ends it. A local answer arrives through Post, which finds the thread's slot by id in
 * a shared table and wakes the waiter; a remote one is read from a named port. The table's mutex
 * is released before a slot's mutex is taken in Post.
 */
#include "app/private/ReplyChannel.h"

#include <app/Message.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <support/OS.h>

#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"
#include "support/private/NeverDestroyed.h"
#include "support/private/PortTable.h"

namespace kit {

struct ReplySlot {
    std::mutex mutex;
    std::condition_variable arrived;
    // The number of the exchange being waited for, or 0 when no reply is accepted.
    int32 expected = 0;
    std::unique_ptr<BMessage> reply;
};

namespace {

struct Slots {
    std::mutex mutex;
    // Weak, so the table does not keep the slot of an ended thread alive.
    std::map<port_id, std::weak_ptr<ReplySlot>> byId;
};

Slots& slots()
{
    static NeverDestroyed<Slots> siSlots;
    return *siSlots;
}

constexpr int32 kReplyPortCapacity = 16;

} // namespace

ReplyChannel& ReplyChannel::ForThisThread()
{
    thread_local ReplyChannel tChannel;
    return tChannel;
}

// Replies in this process go straight into the slot; the id only addresses it.
ReplyChannel::ReplyChannel()
    : fId(kernel::PortTable::Default().Reserve()), fSlot(std::make_shared<ReplySlot>())
{
    Slots& s = slots();
    std::lock_guard lock(s.mutex);
    s.byId[fId] = fSlot;
}

ReplyChannel::~ReplyChannel()
{
    {
        Slots& s = slots();
        std::lock_guard lock(s.mutex);
        s.byId.erase(fId);
    }
    if (fPublished >= 0)
        delete_port(fPublished);
}

int32 ReplyChannel::Begin(bool remote)
{
    // Created at the first remote exchange and then reused. After a failure the id stays negative,
    // so the next remote Begin tries again.
    if (remote && fPublished < 0)
        fPublished = create_port(kReplyPortCapacity, remote::port_name(remote::this_team(), fId).c_str());
    // Wraps from INT32_MAX to 1, because 0 marks an idle slot.
    fSerial = fSerial == INT32_MAX ? 1 : fSerial + 1;
    std::lock_guard lock(fSlot->mutex);
    fSlot->expected = fSerial;
    fSlot->reply.reset();
    return fSerial;
}

status_t ReplyChannel::Wait(int32 serial, bool remote, bigtime_t timeout, BMessage* reply)
{
    return remote ? WaitRemote(serial, timeout, reply) : WaitLocal(timeout, reply);
}

status_t ReplyChannel::WaitLocal(bigtime_t timeout, BMessage* reply)
{
    // The slot takes only the reply numbered as the current exchange.
    std::unique_lock lock(fSlot->mutex);
    auto answered = [this] { return fSlot->reply != nullptr; };
    bool got = true;
    if (timeout == B_INFINITE_TIMEOUT)
        fSlot->arrived.wait(lock, answered);
    else
        got = fSlot->arrived.wait_for(lock, std::chrono::microseconds(timeout > 0 ? timeout : 0), answered);
    // Cleared under the lock, so a reply posted after a timeout is refused instead of being left
    // in the slot.
    fSlot->expected = 0;
    if (!got)
        return B_TIMED_OUT;
    std::unique_ptr<BMessage> answer = std::move(fSlot->reply);
    lock.unlock();
    *reply = *answer;
    return B_OK;
}

status_t ReplyChannel::WaitRemote(int32 serial, bigtime_t timeout, BMessage* reply)
{
    Abandon();
    if (fPublished < 0)
        return B_NO_MORE_PORTS;
    // A fixed deadline keeps discarded messages from prolonging the wait: with a timeout of
    // 1000000, a stale reply read after 400000 leaves 600000.
    bigtime_t deadline = timeout == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : system_time() + timeout;
    for (;;) {
        bigtime_t left = deadline == B_INFINITE_TIMEOUT ? B_INFINITE_TIMEOUT : deadline - system_time();
        if (left < 0)
            return B_TIMED_OUT;
        BMessage answer;
        status_t status = remote::read(fPublished, &answer, left);
        if (status == B_TIMED_OUT || status == B_WOULD_BLOCK)
            return B_TIMED_OUT;
        if (status == B_BAD_DATA)
            continue;
        if (status != B_OK)
            return status;
        // A reply with another number belongs to an earlier exchange; it is dropped and the wait
        // goes on.
        if (answer.Routing(kit::kit_key()).targetToken == serial) {
            *reply = answer;
            return B_OK;
        }
    }
}

void ReplyChannel::Abandon()
{
    std::lock_guard lock(fSlot->mutex);
    fSlot->expected = 0;
    fSlot->reply.reset();
}

// The reply is taken by value, so it is destroyed when the result is false.
bool ReplyChannel::Post(port_id id, int32 serial, std::unique_ptr<BMessage> reply)
{
    std::shared_ptr<ReplySlot> slot;
    {
        Slots& s = slots();
        std::lock_guard lock(s.mutex);
        auto found = s.byId.find(id);
        if (found != s.byId.end())
            slot = found->second.lock();
    }
    if (slot == nullptr)
        return false;
    std::lock_guard lock(slot->mutex);
    // Serial 0 would match an idle slot, so it is refused explicitly; a second reply to the same
    // exchange is refused too.
    if (slot->expected != serial || serial == 0 || slot->reply != nullptr)
        return false;
    slot->reply = std::move(reply);
    slot->arrived.notify_one();
    return true;
}

} // namespace kit
