#pragma once

#include <interface/InterfaceDefs.h>

class BAlert;
class BView;
class BWindow;

// Driving controls, menus and alerts as a user would, for tests.
namespace kit::harness {

// The view inside the window with this name, or else the first control, box,
// menu field or string view whose label or text it is. Call without the
// window's lock.
BView* find_view(BWindow* window, const char* nameOrLabel);

// Clicks the middle of the view found as find_view finds it. B_NAME_NOT_FOUND
// when there is none.
status_t click_view(BWindow* window, const char* nameOrLabel);

// Chooses the item with this label in the pop-up menu of the menu field found
// as find_view finds it: clicks the field, then the item in the menu that
// opens. B_NAME_NOT_FOUND when the field or the item is not there.
status_t choose_in_menu_field(BWindow* window, const char* field, const char* label);

// Chooses an item of the window's menu bar by the labels along its path, as
// "File/Save": clicks the title, moves through the sub-menus and clicks the
// item. It returns once the choice has been handled, or once the item has put
// up an alert that waits for its answer. B_NAME_NOT_FOUND when a label is not
// there (the menus are closed again).
status_t choose_menu_item(BWindow* window, const char* path);

// The window of the menu that is open from the window's menu bar at this
// depth (0 the bar's menu), or null.
BWindow* open_menu_window(BWindow* window, int32 depth = 0);

// The alert shown last that waits for its answer, waiting up to timeout for
// one to appear.
BAlert* find_alert(bigtime_t timeout = 5000000);
// Answers the alert shown last by typing a key in it, or by clicking the
// button with that label. B_NAME_NOT_FOUND when there is no such alert or
// button.
status_t answer_alert(int32 key, bigtime_t timeout = 5000000);
status_t answer_alert(const char* buttonLabel, bigtime_t timeout = 5000000);

} // namespace kit::harness
