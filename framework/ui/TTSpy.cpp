/*
 * Turns the window's stream of mouse moves and keys into enter and leave notices for a tool tip,
 * remembering the handler of the last move and whether the pointer is inside. Each message is
 * passed on for normal dispatch.
 */
#include "framework/ui/TTSpy.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Handler.h>
#include <app/Looper.h>

#include "framework/ui/ToolTip.h"

TTTSpy::TTTSpy(BHandler* toolTip)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fToolTip(toolTip)
{
}

int32 TTTSpy::SetTarget(BHandler* target)
{
    fTarget = target;
    fInside = false;
    fLastHandler = nullptr;
    return 0;
}

filter_result TTTSpy::Filter(BMessage* message, BHandler** target)
{
    // PostToToolTip uses the tip's looper unchecked, so this test must come first.
    if (fToolTip->Looper() == nullptr)
        return B_DISPATCH_MESSAGE;
    if (message->what == B_KEY_DOWN) {
        if (fInside)
            PostToToolTip(TToolTip::kMouseExited);
        // Forgetting the last handler makes the next move over the target a fresh entry, and a
        // move elsewhere sends no second exit.
        fInside = false;
        fLastHandler = nullptr;
        return B_DISPATCH_MESSAGE;
    }
    if (message->what != B_MOUSE_MOVED)
        return B_DISPATCH_MESSAGE;
    BHandler* handler = *target;
    if (handler == fTarget) {
        if (fLastHandler != handler && !fInside) {
            PostToToolTip(TToolTip::kMouseEntered);
            fInside = true;
        }
    } else if (fLastHandler == fTarget && fTarget != nullptr) {
        PostToToolTip(TToolTip::kMouseExited);
        fInside = false;
    }
    fLastHandler = handler;
    return B_DISPATCH_MESSAGE;
}

void TTTSpy::PostToToolTip(uint32 what)
{
    fToolTip->Looper()->PostMessage(what, fToolTip);
}
