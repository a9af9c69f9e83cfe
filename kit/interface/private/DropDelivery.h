#pragma once

#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/Point.h>

class BWindow;

namespace kit {

// Where a drop came from: a drag inside this process, or another application
// (a file manager, an editor), which is what IsSourceRemote reports.
enum class DropSource { ThisApplication, OtherApplication };

// Makes the message one that was dropped at a screen point by that source,
// with its replies going to replyTo; whatever routing it had is gone.
void mark_dropped(BMessage& message, BPoint screenPoint, DropSource source,
    BPoint offset = BPoint(), const BMessenger& replyTo = BMessenger());

// Hands a copy of the message to the window as dropped at a screen point; the
// window gives it to the view under that point, and its replies go to replyTo.
// B_BAD_VALUE without a window.
status_t deliver_drop(BWindow* window, const BMessage& message, BPoint screenPoint,
    DropSource source, BPoint offset = BPoint(), const BMessenger& replyTo = BMessenger());

} // namespace kit
