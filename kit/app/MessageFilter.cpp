/*
 * Decides by command, delivery and source whether a filter applies to a message and, if it does,
 * lets the hook or the virtual Filter choose between skipping and dispatching.
 */
#include "app/MessageFilter.h"

#include <app/Message.h>

// Naming a command clears fAnyCommand; fCommand alone cannot tell, since it is also 0 in a filter
// for any command.
BMessageFilter::BMessageFilter(uint32 command, filter_hook hook)
    : fCommand(command), fAnyCommand(false), fHook(hook)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook hook)
    : fDelivery(delivery), fSource(source), fHook(hook)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 command,
    filter_hook hook)
    : fDelivery(delivery), fSource(source), fCommand(command), fAnyCommand(false), fHook(hook)
{
}

// fLooper is not copied: a copy starts out not installed, and assignment leaves the target's own
// looper in place.
BMessageFilter::BMessageFilter(const BMessageFilter& other)
    : fDelivery(other.fDelivery), fSource(other.fSource), fCommand(other.fCommand),
      fAnyCommand(other.fAnyCommand), fHook(other.fHook)
{
}

BMessageFilter& BMessageFilter::operator=(const BMessageFilter& other)
{
    fDelivery = other.fDelivery;
    fSource = other.fSource;
    fCommand = other.fCommand;
    fAnyCommand = other.fAnyCommand;
    fHook = other.fHook;
    return *this;
}

filter_result BMessageFilter::Filter(BMessage*, BHandler**)
{
    return B_DISPATCH_MESSAGE;
}

bool BMessageFilter::Matches(const BMessage* message) const
{
    if (!fAnyCommand && message->what != fCommand)
        return false;
    bool dropped = message->WasDropped();
    if ((fDelivery == B_DROPPED_DELIVERY && !dropped) || (fDelivery == B_PROGRAMMED_DELIVERY && dropped))
        return false;
    bool remote = message->IsSourceRemote();
    return !((fSource == B_REMOTE_SOURCE && !remote) || (fSource == B_LOCAL_SOURCE && remote));
}

filter_result BMessageFilter::Run(BMessage* message, BHandler** target)
{
    // A message that does not match goes on to dispatch, as if the filter were not there.
    if (!Matches(message))
        return B_DISPATCH_MESSAGE;
    return fHook != nullptr ? fHook(message, target, this) : Filter(message, target);
}
