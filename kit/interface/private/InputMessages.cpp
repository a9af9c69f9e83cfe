/*
 * Translates one display event into the message for it: the kind chooses the message code and
 * which of the event's fields are copied. The input and window kinds add to a message that already
 * holds the time, while the two drop kinds replace it with one built by the drop helpers.
 */
#include <interface/private/InputMessages.h>

#include <app/AppDefs.h>
#include <interface/private/DropMessages.h>

namespace kit {

BMessage message_for_event(const DisplayEvent& event)
{
    using Kind = DisplayEvent::Kind;
    BMessage message;
    message.AddInt64("when", event.when);
    switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
        bool down = event.kind == Kind::KeyDown;
        // A key that produced no bytes counts as unmapped, and its message lacks "raw_char",
        // "bytes" and "byte".
        bool mapped = !event.bytes.empty();
        message.what = down ? (mapped ? B_KEY_DOWN : B_UNMAPPED_KEY_DOWN)
                            : (mapped ? B_KEY_UP : B_UNMAPPED_KEY_UP);
        message.AddInt32("modifiers", int32(event.modifiers));
        message.AddInt32("key", event.key);
        if (mapped) {
            message.AddInt32("raw_char", event.rawChar);
            message.AddString("bytes", event.bytes.c_str());
            // Each byte is also added as a signed value under one name: "é" is C3 A9 in UTF-8 and
            // gives -61 and -87. A NUL byte shows up here, though it ends the "bytes" string.
            for (char byte : event.bytes)
                message.AddInt8("byte", int8(byte));
        }
        // Left out for a key that is not repeating, so a reader must take a missing field as 0.
        if (event.repeat > 0)
            message.AddInt32("be:key_repeat", event.repeat);
        break;
    }
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseMoved:
        message.what = event.kind == Kind::MouseDown ? B_MOUSE_DOWN
            : event.kind == Kind::MouseUp            ? B_MOUSE_UP
                                                     : B_MOUSE_MOVED;
        message.AddPoint("where", event.where);
        message.AddPoint("screen_where", event.screenWhere);
        message.AddInt32("modifiers", int32(event.modifiers));
        message.AddInt32("buttons", int32(event.buttons));
        // Releases and moves carry no click count.
        if (event.kind == Kind::MouseDown)
            message.AddInt32("clicks", event.clicks);
        break;
    case Kind::WheelChanged:
        message.what = B_MOUSE_WHEEL_CHANGED;
        message.AddPoint("where", event.where);
        message.AddFloat("be:wheel_delta_x", event.wheelX);
        message.AddFloat("be:wheel_delta_y", event.wheelY);
        break;
    case Kind::ModifiersChanged:
        message.what = B_MODIFIERS_CHANGED;
        message.AddInt32("modifiers", int32(event.modifiers));
        break;
    case Kind::WindowMoved:
        message.what = B_WINDOW_MOVED;
        message.AddPoint("where", event.frame.LeftTop());
        // Moves, resizes and close requests carry this mark; the other kinds go without it.
        message.AddBool(kByDisplay, true);
        break;
    case Kind::WindowResized:
        message.what = B_WINDOW_RESIZED;
        // Width() is right minus left, so a frame from 0 to 639 gives 639, not 640. The integer
        // fields drop any fraction, which the float fields below keep.
        message.AddInt32("width", int32(event.frame.Width()));
        message.AddInt32("height", int32(event.frame.Height()));
        message.AddFloat("be:width", event.frame.Width());
        message.AddFloat("be:height", event.frame.Height());
        message.AddBool(kByDisplay, true);
        break;
    case Kind::CloseRequested:
        message.what = B_QUIT_REQUESTED;
        message.AddBool(kByDisplay, true);
        break;
    // Both kinds share one code and differ only in the flag, as do minimizing and restoring below.
    case Kind::Activated:
    case Kind::Deactivated:
        message.what = B_WINDOW_ACTIVATED;
        message.AddBool("active", event.kind == Kind::Activated);
        break;
    case Kind::Minimized:
    case Kind::Restored:
        message.what = B_MINIMIZE;
        message.AddBool("minimize", event.kind == Kind::Minimized);
        break;
    case Kind::WorkspaceActivated:
        message.what = B_WORKSPACE_ACTIVATED;
        message.AddInt32("workspace", event.workspace);
        message.AddBool("active", event.active);
        break;
    case Kind::WorkspacesChanged:
        message.what = B_WORKSPACES_CHANGED;
        // A value with all 32 bits set goes out as -1, so a reader must cast it back to unsigned.
        message.AddInt32("be:new", int32(event.workspaces));
        break;
    case Kind::Exposed:
        message.what = kUpdateRequest;
        message.AddBool("full", true);
        break;
    case Kind::FilesDropped:
        // The assignment replaces the whole message, so the "when" added above is gone. The drop's
        // place is not in the message either and has to be passed on separately, as deliver_drop
        // takes it. If none of the listed files exists, the message has no "refs".
        message = refs_drop_message(paths_from_uri_list(event.bytes));
        break;
    case Kind::TextDropped:
        message = text_drop_message(event.bytes);
        break;
    }
    return message;
}

} // namespace kit
