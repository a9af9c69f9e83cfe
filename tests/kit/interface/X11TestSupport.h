#pragma once

#include <X11/Xlib.h>
#include <string>

namespace test {

// What a second X client sees of the display under test: a window's title
// (_NET_WM_NAME), and the top-level window with a title, or 0.
std::string window_name(Display* x, ::Window window);
::Window top_level_named(Display* x, const std::string& title);

} // namespace test
