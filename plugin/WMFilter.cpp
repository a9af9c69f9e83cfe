/*
 * Runs in the player window's thread, so the send waits at most one second for room in the
 * target's queue.
 */
#include "plugin/WMFilter.h"

#include <app/AppDefs.h>
#include <app/Message.h>

#include "core/MessageCodes.h"

TWMFilter::TWMFilter(BMessenger target)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_WINDOW_MOVED), fTarget(target)
{
}

filter_result TWMFilter::Filter(BMessage*, BHandler**)
{
    BMessage moved(kMsgPlayerWindowMoved);
    fTarget.SendMessage(&moved, static_cast<BHandler*>(nullptr), kDeliveryTimeout);
    return B_DISPATCH_MESSAGE;
}
