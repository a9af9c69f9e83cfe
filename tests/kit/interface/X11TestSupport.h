#pragma once

#include <X11/Xlib.h>
#include <string>

namespace test {

// What a second X client sees of the display under test: a window's title
// (_NET_WM_NAME), and the top-level window with a title, or 0.
std::string window_name(Display* x, ::Window window);
::Window top_level_named(Display* x, const std::string& title);

// The windows of the display under test come and go while a second client
// walks them, so a request about one that has just gone fails; while this
// lives, such failures of the watching client are ignored, and every other
// client's go to the handler that was there before (Xlib's ends the process).
class IgnoredWatcherErrors {
public:
    explicit IgnoredWatcherErrors(Display* watcher);
    ~IgnoredWatcherErrors();
    IgnoredWatcherErrors(const IgnoredWatcherErrors&) = delete;
    IgnoredWatcherErrors& operator=(const IgnoredWatcherErrors&) = delete;

private:
    static int Handle(Display* display, XErrorEvent* error);

    static inline Display* sWatcher = nullptr;
    static inline XErrorHandler sPrevious = nullptr;
};

} // namespace test
