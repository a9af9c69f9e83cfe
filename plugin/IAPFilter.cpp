/*
 * Sends a copy of each message with one code to a fixed messenger and dispatches the original
 * whether or not that delivery succeeded.
 */
#include "plugin/IAPFilter.h"

#include <app/Message.h>

#include "core/MessageCodes.h"

TIAPFilter::TIAPFilter(BMessenger target)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, kMsgCommonPrefChanged), fTarget(target)
{
}

filter_result TIAPFilter::Filter(BMessage* message, BHandler**)
{
    BMessage copy(*message);
    fTarget.SendMessage(&copy, static_cast<BHandler*>(nullptr), kDeliveryTimeout);
    return B_DISPATCH_MESSAGE;
}
