/*
 * Decides in one MouseDown call which hooks a gesture gets: a press hook at once, then a click or
 * drag hook when FollowPointer has polled the pointer to a decision.
 */
#include "framework/ui/TVLView.h"

#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace {

// Beyond this squared distance from the press the gesture is a drag.
constexpr float kDragDistanceSquared = 10;
// In microseconds: 20 milliseconds between looks at the pointer.
constexpr bigtime_t kPollInterval = 20000;

} // namespace

// Atomic because views in different windows, each with its own thread, share it. Zero matches no
// real press, so the first one counts as single.
std::atomic<uint32> TTVLView::siPrevButtons{0};

void TTVLView::MouseDown(BPoint where)
{
    BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
    int32 buttons = 0;
    int32 clicks = 1;
    if (message != nullptr) {
        message->FindInt32("buttons", &buttons);
        message->FindInt32("clicks", &clicks);
        message->FindPoint("where", &where);
    }
    // Without a button held there is no gesture to follow.
    if (buttons == 0)
        return;
    if (uint32(buttons) != siPrevButtons)
        clicks = 1;
    bool left = buttons == B_PRIMARY_MOUSE_BUTTON;
    bool right = buttons == B_SECONDARY_MOUSE_BUTTON;
    // Odd presses get the press hook: the second of a double click does not, the third does but
    // gets no click hook.
    if (clicks % 2 == 1) {
        if (left)
            MouseDownLeft(where);
        else if (right)
            MouseDownRight(where);
    }

    if (FollowPointer(where, uint32(buttons)) == Gesture::Drag) {
        if (clicks != 1)
            return;
        if (left)
            MouseDragLeft(where);
        else if (right)
            MouseDragRight(where);
    } else if (clicks == 1) {
        if (left)
            MouseClickLeftSingle(where);
        else if (right)
            MouseClickRightSingle(where);
    } else if (clicks == 2) {
        if (left)
            MouseClickLeftDouble(where);
        else if (right)
            MouseClickRightDouble(where);
    }
    siPrevButtons = uint32(buttons);
}

TTVLView::Gesture TTVLView::FollowPointer(BPoint start, uint32 buttons)
{
    for (;;) {
        BPoint at;
        uint32 held = 0;
        GetMouse(&at, &held, true);
        float dx = at.x - start.x;
        float dy = at.y - start.y;
        // Tested before the buttons, so a release already beyond the limit is still a drag. Moving
        // by (3, 1) gives 10 and is no drag; (3, 2) gives 13 and is one.
        if (dx * dx + dy * dy > kDragDistanceSquared)
            return Gesture::Drag;
        if (held != buttons)
            return Gesture::Click;
        snooze(kPollInterval);
    }
}
