#pragma once

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <harness/XvfbServer.h>
#include <string>
#include <vector>
#include <interface/Rect.h>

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

    // The screen the server shows, and whether a window manager runs on it.
    struct Desktop {
        int width = 1024;
        int height = 768;
        // The server's resolution, and the one the desktop's resources name
        // (Xft.dpi; 0 for none).
        int dpi = 96;
        int resourceDpi = 0;
        bool windowManager = false;
    };

    SecondXClient() : SecondXClient(Desktop{}) {}
    explicit SecondXClient(const Desktop& desktop);
    ~SecondXClient();
    SecondXClient(const SecondXClient&) = delete;
    SecondXClient& operator=(const SecondXClient&) = delete;

    // Fails unless the server runs, the kit's display is the X11 one (when it
    // comes first) and the connection opens.
    ::testing::AssertionResult Connect(KitDisplay kitDisplay = KitDisplay::First);
    Display* X() const { return fX; }

private:
    ::testing::AssertionResult StartWindowManager();

    Desktop fDesktop;
    kit::harness::XvfbServer fServer;
    Display* fX = nullptr;
    pid_t fWindowManager = -1;
};

// A property of a window as a string (a STRING, UTF8_STRING or compound text,
// turned into UTF-8), its type's name, and 32-bit values (cardinals, atoms,
// windows).
struct TextProperty {
    std::string text;
    std::string type;
};
TextProperty text_property(Display* x, ::Window window, const char* property);
std::vector<long> long_property(Display* x, ::Window window, const char* property, Atom type);
// The frame the window manager put around a window: left, right, top, bottom.
std::vector<long> frame_extents(Display* x, ::Window window);
// The window's content on the screen.
BRect content_on_screen(Display* x, ::Window window);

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
