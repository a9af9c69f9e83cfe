#pragma once

#include <string>
#include <interface/Rect.h>

namespace kit {

// Input and window notices as a display reports them, before the window turns
// them into the platform's messages. Points are in the window's coordinates,
// frames in the screen's.
struct DisplayEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMoved,
        WheelChanged,
        ModifiersChanged,
        WindowMoved,
        WindowResized,
        CloseRequested,
        Activated,
        Deactivated,
        Minimized,
        Restored,
        WorkspaceActivated,
        WorkspacesChanged,
        Exposed,
        // Another program dropped files (bytes: a text/uri-list) or text (bytes:
        // UTF-8) at screenWhere.
        FilesDropped,
        TextDropped,
    };

    Kind kind = Kind::Exposed;
    bigtime_t when = 0;
    uint32 modifiers = 0;

    // Keys.
    std::string bytes;
    int32 rawChar = 0;
    int32 key = 0;
    int32 repeat = 0;

    // Pointer.
    BPoint where;
    BPoint screenWhere;
    uint32 buttons = 0;
    int32 clicks = 0;
    float wheelX = 0;
    float wheelY = 0;

    // Windows.
    BRect frame;
    int32 workspace = 0;
    // Whether the window is on the workspace now, for WorkspaceActivated.
    bool active = false;
    // One bit per workspace the window is on now.
    uint32 workspaces = 0;
};

} // namespace kit
