/*
 * Answers a received message and reports how it arrived, working from the routing data kept beside
 * its fields. A reply is sent as a copy that carries the answered message with it. It then takes
 * one of two ways: straight to a sender blocked in a synchronous send, or as an ordinary delivery
 * to the reply port. Answering a blocked sender also disarms the reply obligation, so that
 * destroying the message later does not send B_NO_REPLY as a second answer.
 */
#include <app/Message.h>

#include <app/AppDefs.h>
#include <app/Handler.h>
#include <app/Messenger.h>

#include "app/private/Delivery.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"

namespace kit {

// An armed ReplyObligation calls this when it is destroyed or moved onto. The timeout is 0 because
// a destructor may be what is running.
void send_no_reply(team_id team, port_id port, int32 token)
{
    auto answer = std::make_unique<BMessage>(B_NO_REPLY);
    reply_to_waiting(team, port, token, std::move(answer), 0);
}

} // namespace kit

namespace {

std::unique_ptr<BMessage> reply_to(const BMessage& original, const BMessage& reply)
{
    // A copied message keeps its routing flags, so they are set afresh: a reply object that was
    // itself received and answered earlier would otherwise go out marked as replied and delivered.
    auto copy = std::make_unique<BMessage>(reply);
    kit::MessageRouting& routing = copy->Routing(kit::kit_key());
    routing.isReply = true;
    routing.replied = false;
    routing.delivered = false;
    // The message answered, without its own history, so that a long exchange of
    // replies does not keep every earlier message alive.
    auto previous = std::make_shared<BMessage>(original);
    previous->Routing(kit::kit_key()).previous.reset();
    routing.previous = std::move(previous);
    return copy;
}

} // namespace

bool BMessage::WasDelivered() const
{
    return fRouting.delivered;
}

bool BMessage::IsSourceWaiting() const
{
    // Turns false as soon as SendReply has tried to answer through this object.
    return fRouting.sourceWaiting && !fRouting.replied;
}

bool BMessage::IsSourceRemote() const
{
    // A source team of -1 means not sent yet, which does not count as remote.
    return fRouting.sourceTeam >= 0 && fRouting.sourceTeam != kit::remote::this_team();
}

BMessenger BMessage::ReturnAddress() const
{
    if (fRouting.replyPort < 0)
        return BMessenger();
    return BMessenger(kit::kit_key(), fRouting.replyTeam, fRouting.replyPort, fRouting.replyToken,
        fRouting.replyToPreferred);
}

const BMessage* BMessage::Previous() const
{
    // The message shares ownership of the result, so the pointer must not be deleted or used after
    // the last holder is gone.
    return fRouting.previous.get();
}

bool BMessage::WasDropped() const
{
    return fRouting.dropped;
}

BPoint BMessage::DropPoint(BPoint* offset) const
{
    if (offset != nullptr)
        *offset = fRouting.dropOffset;
    return fRouting.dropPoint;
}

status_t BMessage::SendReply(uint32 command, BHandler* replyTo)
{
    BMessage reply(command);
    return SendReply(&reply, replyTo);
}

status_t BMessage::SendReply(BMessage* reply, BHandler* replyTo, bigtime_t timeout)
{
    if (reply == nullptr)
        return B_BAD_VALUE;
    BMessenger replyMessenger;
    if (replyTo != nullptr)
        replyMessenger = BMessenger(replyTo);
    return SendReply(reply, replyMessenger, timeout);
}

status_t BMessage::SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout)
{
    if (reply == nullptr)
        return B_BAD_VALUE;
    if (fRouting.sourceWaiting) {
        // Just a waiting sender is limited to one answer; a message with an ordinary return
        // address can be answered repeatedly.
        if (fRouting.replied)
            return B_DUPLICATE_REPLY;
        std::unique_ptr<BMessage> answer = reply_to(*this, *reply);
        kit::set_return_messenger(answer->Routing(kit::kit_key()), replyTo);
        status_t status = kit::reply_to_waiting(fRouting.replyTeam, fRouting.replyPort,
            fRouting.replyToken, std::move(answer), timeout);
        // Both steps happen whatever the status, so a second try after a failed send returns
        // B_DUPLICATE_REPLY.
        fRouting.replied = true;
        fRouting.obligation.Disarm();
        return status;
    }
    if (fRouting.replyPort < 0)
        return B_BAD_REPLY;
    std::unique_ptr<BMessage> answer = reply_to(*this, *reply);
    kit::MessageRouting& routing = answer->Routing(kit::kit_key());
    kit::set_return_messenger(routing, replyTo);
    // The reply port reaches the looper; this token picks the handler inside it.
    kit::set_target(routing, fRouting.replyToken, fRouting.replyToPreferred);
    fRouting.replied = true;
    return kit::deliver(fRouting.replyTeam, fRouting.replyPort, std::move(answer), timeout);
}

status_t BMessage::SendReply(uint32 command, BMessage* replyToReply)
{
    BMessage reply(command);
    return SendReply(&reply, replyToReply);
}

status_t BMessage::SendReply(BMessage* reply, BMessage* replyToReply, bigtime_t sendTimeout,
    bigtime_t replyTimeout)
{
    if (reply == nullptr || replyToReply == nullptr)
        return B_BAD_VALUE;
    // A sender that waits for this reply cannot answer it in turn.
    if (fRouting.sourceWaiting) {
        // The caller gets B_OK with a B_NO_REPLY message instead of blocking for an answer that
        // cannot come.
        status_t status = SendReply(reply, BMessenger(), sendTimeout);
        if (status == B_OK)
            *replyToReply = BMessage(B_NO_REPLY);
        return status;
    }
    if (fRouting.replyPort < 0)
        return B_BAD_REPLY;
    std::unique_ptr<BMessage> answer = reply_to(*this, *reply);
    kit::set_target(
        answer->Routing(kit::kit_key()), fRouting.replyToken, fRouting.replyToPreferred);
    fRouting.replied = true;
    return kit::send_and_wait(fRouting.replyTeam, fRouting.replyPort, std::move(answer),
        replyToReply, sendTimeout, replyTimeout);
}
