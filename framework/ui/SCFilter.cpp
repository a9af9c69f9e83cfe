/*
 * Redirects key-down messages by changing their target and always lets them be dispatched.
 */
#include "framework/ui/SCFilter.h"

#include <app/AppDefs.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>

TSCFilter::TSCFilter(BHandler* divertTo)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN), fDivertTo(divertTo)
{
}

filter_result TSCFilter::Filter(BMessage* message, BHandler** target)
{
    int32 held = 0;
    int32 rawChar = 0;
    message->FindInt32("modifiers", &held);
    message->FindInt32("raw_char", &rawChar);
    // A modifier set that includes Control is enough, so Control+Shift+S is diverted while a plain
    // s keeps its target.
    bool shortcut = (held & B_CONTROL_KEY) != 0 || rawChar == B_ESCAPE || rawChar == B_ENTER
        || rawChar == B_FUNCTION_KEY;
    if (shortcut)
        *target = fDivertTo != nullptr ? fDivertTo : Looper();
    return B_DISPATCH_MESSAGE;
}
