#pragma once

#include <interface/Rect.h>
#include <string>

class BView;
class BWindow;

namespace test {

class RunningHost;

// What a user does to the sibling add-on's windows, through the headless
// display. Call without any window's lock.

// Opens the sibling's preferences window from the host's Plug-ins menu and
// waits for the window with that title.
BWindow* open_sibling_prefs(RunningHost& host, const char* title = "Preferences");

// The view's frame in its window's coordinates.
BRect frame_in_window(BView* view);
BPoint middle_of(BView* view);

// Clicks into the text field with that name, deletes its text and types text.
void retype(BWindow* window, const char* name, const char* text);

} // namespace test
