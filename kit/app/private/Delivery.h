#pragma once

#include <memory>
#include <support/SupportDefs.h>

#include "app/private/LooperRegistry.h"

class BHandler;
class BMessage;
class BMessenger;

namespace kit {
struct MessageRouting;

// Addressing: the target inside the receiving looper (null for its preferred
// handler) and the return address (a handler, the application when null, or a
// messenger).
void set_target(MessageRouting& routing, int32 token, bool preferred);
void set_return_handler(MessageRouting& routing, const BHandler* replyTo);
void set_return_messenger(MessageRouting& routing, const BMessenger& replyTo);

// Sends a message whose routing is complete to the looper at (team, port): in
// this process straight into its queue, to another one flattened through the
// port's published name. B_BAD_PORT_ID when no such looper exists.
status_t deliver(team_id team, port_id port, std::unique_ptr<BMessage> message, bigtime_t timeout);
status_t deliver_to_core(const LooperCoreRef& core, std::unique_ptr<BMessage> message,
    bigtime_t timeout);

// A synchronous send: delivers the message and waits for its reply.
status_t send_and_wait(team_id team, port_id port, std::unique_ptr<BMessage> message,
    BMessage* reply, bigtime_t deliveryTimeout, bigtime_t replyTimeout);

// Hands a reply to the thread waiting on (team, port) for the reply numbered token.
status_t reply_to_waiting(team_id team, port_id port, int32 token, std::unique_ptr<BMessage> reply,
    bigtime_t timeout);

} // namespace kit
