/*
 * Routes messages to loopers in this process or another one, and carries the replies back. A
 * sender fills in the routing first; delivery then either pushes the message onto the local
 * looper's queue or writes it to the remote port. A synchronous send makes the calling thread's
 * reply channel the return address, delivers the message and blocks on that channel. The answer to
 * such a send goes to the channel and bypasses the looper queues.
 */
#include "app/private/Delivery.h"

#include <app/Application.h>
#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>

#include "app/private/RemotePorts.h"
#include "app/private/ReplyChannel.h"
#include "support/private/KitKeyMaker.h"

namespace kit {

namespace {

// The looper's own thread, and any thread that holds the looper's lock, must not
// wait for room in a queue that only that looper empties.
bool may_exceed(const LooperCore& core)
{
    return core.thread.load() == calling_thread() || core.lock.IsHeldByCaller();
}

// A message leaving for another process must find its way back: the looper its
// replies go to is made reachable from outside.
void publish_return_address(const MessageRouting& routing)
{
    // A waiting sender is answered through its reply channel, not a looper, and a reply address in
    // another team has no looper here to publish.
    if (routing.sourceWaiting || routing.replyTeam != remote::this_team())
        return;
    if (LooperCoreRef core = looper_registry::by_port(routing.replyPort))
        remote::publish_looper(core);
}

} // namespace

void set_target(MessageRouting& routing, int32 token, bool preferred)
{
    // The preferred flag wins over the token: token 7 with preferred set is stored as -1.
    routing.targetToken = preferred ? -1 : token;
    routing.preferredTarget = preferred;
    routing.sourceTeam = remote::this_team();
}

void set_return_handler(MessageRouting& routing, const BHandler* replyTo)
{
    if (replyTo == nullptr) {
        set_return_messenger(routing, be_app_messenger);
        return;
    }
    BLooper* looper = replyTo->Looper();
    // A handler that belongs to no looper cannot receive anything, so the return address becomes
    // an empty messenger and does not fall back to the application.
    if (looper == nullptr) {
        set_return_messenger(routing, BMessenger());
        return;
    }
    set_return_messenger(routing, BMessenger(replyTo, looper));
}

void set_return_messenger(MessageRouting& routing, const BMessenger& replyTo)
{
    routing.replyTeam = replyTo.Team();
    routing.replyPort = replyTo.Port(kit::kit_key());
    routing.replyToken = replyTo.Token(kit::kit_key());
    routing.replyToPreferred = replyTo.IsPreferredTarget(kit::kit_key());
    // Replies now go to a messenger, so any earlier mark of a blocked sender is cleared.
    routing.sourceWaiting = false;
}

status_t deliver_to_core(const LooperCoreRef& core, std::unique_ptr<BMessage> message,
    bigtime_t timeout)
{
    MessageRouting& routing = message->Routing(kit::kit_key());
    bool waiting = routing.sourceWaiting && !routing.replied;
    // Armed before the push, because once queued the message may be handled by the looper's thread
    // at any moment. For the same reason the routing is touched afterwards only on failure.
    if (waiting)
        routing.obligation.Arm(routing.replyTeam, routing.replyPort, routing.replyToken);
    status_t status = core->queue.Push(kit::kit_key(), message, timeout, may_exceed(*core));
    // A message that was not queued is not the receiver's to answer: the sender
    // learns of it from the result.
    if (status != B_OK)
        routing.obligation.Disarm();
    return status;
}

status_t deliver(team_id team, port_id port, std::unique_ptr<BMessage> message, bigtime_t timeout)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (team == remote::this_team()) {
        LooperCoreRef core = looper_registry::by_port(port);
        if (core == nullptr)
            return B_BAD_PORT_ID;
        return deliver_to_core(core, std::move(message), timeout);
    }
    if (team < 0 || port < 0)
        return B_BAD_PORT_ID;
    // Published before the write, since the receiver may answer as soon as the message arrives.
    publish_return_address(message->Routing(kit::kit_key()));
    return remote::write(team, port, *message, timeout);
}

status_t send_and_wait(team_id team, port_id port, std::unique_ptr<BMessage> message,
    BMessage* reply, bigtime_t deliveryTimeout, bigtime_t replyTimeout)
{
    bool remote = team != remote::this_team();
    if (!remote) {
        LooperCoreRef core = looper_registry::by_port(port);
        if (core == nullptr)
            return B_BAD_PORT_ID;
        // A looper's own thread would block here for a reply that only it could produce.
        if (core->thread.load() == calling_thread())
            return B_MESSAGE_TO_SELF;
    }
    ReplyChannel& channel = ReplyChannel::ForThisThread();
    // The serial number travels as the reply token, which lets the wait below tell this reply from
    // a late one to an earlier send.
    int32 serial = channel.Begin(remote);
    // The routing must be complete before the message is moved into deliver. Setting sourceWaiting
    // also keeps deliver from publishing a looper for the reply.
    MessageRouting& routing = message->Routing(kit::kit_key());
    routing.replyTeam = remote::this_team();
    routing.replyPort = channel.Id();
    routing.replyToken = serial;
    routing.replyToPreferred = false;
    routing.sourceWaiting = true;
    routing.replied = false;
    // Delivery and reply have separate limits: with 1 and 2 seconds the call may block for about
    // 3. The looper is looked up again inside, so one that has gone since the check above yields
    // an error here.
    status_t status = deliver(team, port, std::move(message), deliveryTimeout);
    if (status != B_OK) {
        channel.Abandon();
        return status;
    }
    return channel.Wait(serial, remote, replyTimeout, reply);
}

status_t reply_to_waiting(team_id team, port_id port, int32 token, std::unique_ptr<BMessage> reply,
    bigtime_t timeout)
{
    MessageRouting& routing = reply->Routing(kit::kit_key());
    // The token names the waiting send by its serial number, not a handler, so the preferred
    // target is switched off.
    routing.isReply = true;
    routing.targetToken = token;
    routing.preferredTarget = false;
    routing.sourceTeam = remote::this_team();
    if (team == remote::this_team())
        return ReplyChannel::Post(port, token, std::move(reply)) ? B_OK : B_BAD_PORT_ID;
    return remote::write(team, port, *reply, timeout);
}

} // namespace kit
