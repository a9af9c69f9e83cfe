#pragma once

#include <interface/InterfaceDefs.h>

class BView;
class BWindow;

// Driving controls, menus and alerts as a user would, for tests.
namespace kit::harness {

// The view inside the window with this name, or else the first control, box,
// menu field or string view whose label or text it is. Call without the
// window's lock.
BView* find_view(BWindow* window, const char* nameOrLabel);

// Chooses an item of the window's menu bar by the labels along its path, as
// "File/Save": clicks the title, moves through the sub-menus and clicks the
// item. B_NAME_NOT_FOUND when a label is not there (the menus are closed again).
status_t choose_menu_item(BWindow* window, const char* path);

// The window of the menu that is open from the window's menu bar at this
// depth (0 the bar's menu), or null.
BWindow* open_menu_window(BWindow* window, int32 depth = 0);

} // namespace kit::harness
