#pragma once

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <harness/XvfbServer.h>
#include <string>

namespace test {

// An Xvfb of the test's own and a second X client's connection to it, which
// looks at or drives what the kit's display shows there; the connection closes
// and the server ends when this goes.
class SecondXClient {
public:
    // The kit's display is made on the server before this client connects,
    // since it readies Xlib for threads; a test that changes the server's
    // keyboard before the kit's display reads it makes the display later.
    enum class KitDisplay { First, Later };

    SecondXClient() = default;
    ~SecondXClient();
    SecondXClient(const SecondXClient&) = delete;
    SecondXClient& operator=(const SecondXClient&) = delete;

    // Fails unless the server runs, the kit's display is the X11 one (when it
    // comes first) and the connection opens.
    ::testing::AssertionResult Connect(KitDisplay kitDisplay = KitDisplay::First);
    Display* X() const { return fX; }

private:
    kit::harness::XvfbServer fServer;
    Display* fX = nullptr;
};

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
