#pragma once

#include <memory>
#include <string>
#include <vector>
#include <interface/GraphicsDefs.h>
#include <interface/InterfaceDefs.h>
#include <interface/Rect.h>

class BBitmap;
class BWindow;

// Driving the headless display as a user would, for tests: find windows, press
// keys, move and press the pointer, move and resize windows by their frames,
// wait until everything has been handled, and look at the pixels that windows
// presented. Points are in the window's coordinates.
namespace kit::harness {

// The name of the display the process runs on: "headless" or "x11".
const char* display_name();

// Waits until every looper is idle, so that injected input has been handled and
// the resulting drawing presented. B_TIMED_OUT when that does not happen.
status_t wait_for_idle(bigtime_t timeout = 5000000);

// The shown or hidden window with that title; waits up to timeout for it.
BWindow* find_window(const char* title, bigtime_t timeout = 0);
BWindow* active_window();
std::vector<BWindow*> windows();

// A key press and release. The character is a printable code point or one of
// the special keys (B_ESCAPE, B_ENTER, B_LEFT_ARROW, ...).
void press_key(BWindow* window, int32 character, uint32 modifiers = 0);
void press_key(BWindow* window, const char* utf8Character, uint32 modifiers = 0);
void press_function_key(BWindow* window, int32 functionKey, uint32 modifiers = 0);
void key_down(BWindow* window, int32 character, uint32 modifiers = 0);
void key_up(BWindow* window, int32 character, uint32 modifiers = 0);
void type_text(BWindow* window, const char* utf8Text);
void set_modifiers(uint32 modifiers);

void mouse_down(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
void mouse_move(BWindow* window, BPoint where, uint32 buttons = 0);
void mouse_up(BWindow* window, BPoint where, uint32 buttonsLeft = 0);
void click(BWindow* window, BPoint where, uint32 buttons = B_PRIMARY_MOUSE_BUTTON);
// Turns the pointer wheel over a point: positive deltaY scrolls down, one per notch.
void scroll_wheel(BWindow* window, BPoint where, float deltaY, float deltaX = 0);

// Drops files (those that exist) or UTF-8 text on a point of the window, as a
// drag from another application (remote) or from this one would.
void drop_refs(BWindow* window, BPoint where, const std::vector<std::string>& paths,
    bool remote = true);
void drop_text(BWindow* window, BPoint where, const std::string& text, bool remote = true);

// What the user does to a window's frame.
void close_window(BWindow* window);
void move_window(BWindow* window, BPoint leftTop);
// Drags the window by its title tab: the primary button stays held until the
// window has handled the move.
void drag_window(BWindow* window, BPoint leftTop);
// Puts the window on other workspaces (B_ALL_WORKSPACES for all).
void move_window_to_workspaces(BWindow* window, uint32 workspaces);
void resize_window(BWindow* window, float width, float height);

void set_screen_frame(BRect frame);

// The window's last presented image.
rgb_color pixel_at(BWindow* window, BPoint where);
std::unique_ptr<BBitmap> window_bitmap(BWindow* window);
status_t save_png(BWindow* window, const char* path);
int64 present_count(BWindow* window);

} // namespace kit::harness
