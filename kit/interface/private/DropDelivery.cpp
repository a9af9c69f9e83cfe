/*
 * Turns a message into a dropped one by rewriting its routing, then sends it to a window's port in
 * this process. deliver_drop works on its own copy, which mark_dropped fills in before it is
 * handed over.
 */
#include <interface/private/DropDelivery.h>

#include <memory>
#include <interface/Window.h>

#include "app/private/Delivery.h"
#include "app/private/RemotePorts.h"
#include "support/private/KitKeyMaker.h"

namespace kit {

namespace {

// No application runs as process 0, so a message from there always counts as
// coming from another application.
constexpr team_id kOtherApplication = 0;

} // namespace

void mark_dropped(BMessage& message, BPoint screenPoint, DropSource source, BPoint offset,
    const BMessenger& replyTo)
{
    MessageRouting& routing = message.Routing(kit_key());
    // Cleared first, so that with an invalid replyTo no reply target from an earlier delivery
    // remains.
    routing = MessageRouting();
    routing.dropped = true;
    routing.dropPoint = screenPoint;
    routing.dropOffset = offset;
    routing.sourceTeam = source == DropSource::OtherApplication ? kOtherApplication
                                                                : remote::this_team();
    if (replyTo.IsValid())
        set_return_messenger(routing, replyTo);
}

status_t deliver_drop(BWindow* window, const BMessage& message, BPoint screenPoint,
    DropSource source, BPoint offset, const BMessenger& replyTo)
{
    if (window == nullptr)
        return B_BAD_VALUE;
    auto dropped = std::make_unique<BMessage>(message);
    mark_dropped(*dropped, screenPoint, source, offset, replyTo);
    // Ownership of the copy moves to deliver, and the caller's message stays unmarked. No time
    // limit is set on the delivery.
    return deliver(remote::this_team(), window->Port(kit_key()), std::move(dropped),
        B_INFINITE_TIMEOUT);
}

} // namespace kit
