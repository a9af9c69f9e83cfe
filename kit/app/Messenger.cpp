/*
 * Addresses a handler or looper by team, port and token, and sends copies of messages to it. The
 * constructors resolve their argument to these raw parts and keep the default, invalid address
 * when that fails. A local target is looked up again on each use, so a looper that has gone since
 * is noticed. A send copies the caller's message, writes the target into the copy's routing and
 * passes the copy to the kit's delivery functions.
 */
#include <app/Messenger.h>

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <cstring>

#include "app/private/Delivery.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"

namespace {

// A registered core whose looper pointer is null counts as no target, so callers need only test
// the result for null.
kit::LooperCoreRef local_core(team_id team, port_id port)
{
    if (team != kit::remote::this_team())
        return nullptr;
    kit::LooperCoreRef core = kit::looper_registry::by_port(port);
    return core != nullptr && core->looper.load() != nullptr ? core : nullptr;
}

} // namespace

BMessenger::BMessenger() = default;

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
    status_t status = B_OK;
    if (handler != nullptr) {
        // The handler must already belong to a looper, since the address is built from that
        // looper's port. A looper given as well must be that same one.
        BLooper* owner = handler->Looper();
        if (owner == nullptr || (looper != nullptr && looper != owner))
            status = B_MISMATCHED_VALUES;
        else
            *this = BMessenger(kit::kit_key(), kit::remote::this_team(),
                owner->Port(kit::kit_key()), handler->Token(kit::kit_key()), false);
    } else if (looper != nullptr) {
        *this = BMessenger(
            kit::kit_key(), kit::remote::this_team(), looper->Port(kit::kit_key()), -1, true);
    } else {
        status = B_BAD_VALUE;
    }
    if (result != nullptr)
        *result = status;
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
{
    status_t status = B_BAD_VALUE;
    app_info info;
    if (signature != nullptr) {
        status = team < 0 ? be_roster->GetAppInfo(signature, &info)
                          : be_roster->GetRunningAppInfo(team, &info);
        // A lookup by team does not look at the signature, so it is compared here: a team that
        // runs another application gives B_MISMATCHED_VALUES, while a failed lookup ends as
        // B_BAD_TEAM_ID.
        if (status == B_OK && strcmp(info.signature, signature) != 0)
            status = B_MISMATCHED_VALUES;
        if (status == B_OK)
            *this = BMessenger(kit::kit_key(), info.team, info.port, -1, true);
        else if (status != B_MISMATCHED_VALUES)
            status = B_BAD_TEAM_ID;
    }
    if (result != nullptr)
        *result = status;
}

bool BMessenger::IsTargetLocal() const
{
    return fTeam == kit::remote::this_team();
}

// A null result has two meanings, told apart by looper: with a looper set, the target is its
// preferred handler or a handler no longer there; with a null looper, there is no live target in
// this process.
BHandler* BMessenger::Target(BLooper** looper) const
{
    kit::LooperCoreRef core = local_core(fTeam, fPort);
    BLooper* owner = core != nullptr ? core->looper.load() : nullptr;
    if (looper != nullptr)
        *looper = owner;
    if (owner == nullptr || fPreferred)
        return nullptr;
    // The token alone does not prove the address still holds: the handler may have moved to
    // another looper since the messenger was made.
    BHandler* handler = kit::handler_for_token(fHandlerToken);
    return handler != nullptr && handler->Looper() == owner ? handler : nullptr;
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    kit::LooperCoreRef core = local_core(fTeam, fPort);
    if (core == nullptr)
        return B_BAD_VALUE;
    return core->lock.Acquire(timeout);
}

bool BMessenger::IsValid() const
{
    if (fPort < 0)
        return false;
    if (IsTargetLocal())
        return local_core(fTeam, fPort) != nullptr;
    return kit::remote::reachable(fTeam, fPort);
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
    BMessage message(command);
    return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // The caller keeps its own message; the return address goes into the copy only.
    auto copy = std::make_unique<BMessage>(*message);
    kit::set_return_handler(copy->Routing(kit::kit_key()), replyTo);
    return Deliver(std::move(copy), timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    auto copy = std::make_unique<BMessage>(*message);
    kit::set_return_messenger(copy->Routing(kit::kit_key()), replyTo);
    return Deliver(std::move(copy), timeout);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
    BMessage message(command);
    return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
    bigtime_t replyTimeout) const
{
    if (message == nullptr || reply == nullptr)
        return B_BAD_VALUE;
    // This path does not go through Deliver, so it needs the port test and the call to Address
    // itself.
    if (fPort < 0)
        return B_BAD_PORT_ID;
    auto copy = std::make_unique<BMessage>(*message);
    Address(copy->Routing(kit::kit_key()));
    return kit::send_and_wait(fTeam, fPort, std::move(copy), reply, deliveryTimeout, replyTimeout);
}

// Two preferred targets on the same port are equal whatever their tokens, because the token plays
// no part in choosing a preferred handler.
bool BMessenger::operator==(const BMessenger& other) const
{
    return fTeam == other.fTeam && fPort == other.fPort && fPreferred == other.fPreferred
        && (fPreferred || fHandlerToken == other.fHandlerToken);
}

// Copying a message copies its routing too. Without this reset, a received reply that is sent on
// would still carry the marks of its earlier delivery.
void BMessenger::Address(kit::MessageRouting& routing) const
{
    routing.replied = false;
    routing.delivered = false;
    routing.isReply = false;
    kit::set_target(routing, fHandlerToken, fPreferred);
}

// Owns the message from here on, so a copy refused for its port is deleted on return.
status_t BMessenger::Deliver(std::unique_ptr<BMessage> message, bigtime_t timeout) const
{
    if (fPort < 0)
        return B_BAD_PORT_ID;
    Address(message->Routing(kit::kit_key()));
    return kit::deliver(fTeam, fPort, std::move(message), timeout);
}
