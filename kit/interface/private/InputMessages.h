#pragma once

#include <app/Message.h>
#include <interface/display/DisplayEvent.h>

namespace kit {

// The window's own request to draw what became invalid.
constexpr uint32 kUpdateRequest = '_UPD';
// Marks window notices that report what the user did to the window, rather than
// confirming what the window itself asked for.
constexpr const char* kByDisplay = "kit:by_display";

// A display event as the platform's message, with the fields the system reads:
// keys ("key", "raw_char", "bytes", "byte", "modifiers"), the pointer ("where"
// in window coordinates, "screen_where", "buttons", "clicks", "modifiers") and
// window notices.
BMessage message_for_event(const DisplayEvent& event);

} // namespace kit
