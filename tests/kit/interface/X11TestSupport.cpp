/*
 * Lets a test watch the kit's windows over an X connection of its own. Connect opens it once the
 * server runs, the lookups walk the root window's children by title, and the error guard keeps
 * requests about vanished windows from ending the process.
 */
#include "X11TestSupport.h"

#include <cstring>
#include <harness/Harness.h>

namespace test {

SecondXClient::~SecondXClient()
{
    if (fX != nullptr)
        XCloseDisplay(fX);
}

::testing::AssertionResult SecondXClient::Connect(KitDisplay kitDisplay)
{
    if (!fServer.IsRunning())
        return ::testing::AssertionFailure() << "Xvfb did not start";
    if (kitDisplay == KitDisplay::First) {
        const char* name = kit::harness::display_name();
        if (std::strcmp(name, "x11") != 0)
            return ::testing::AssertionFailure() << "the kit's display is " << name << ", not x11";
    }
    // Names the server explicitly, so the connection does not depend on DISPLAY.
    fX = XOpenDisplay(fServer.DisplayName().c_str());
    if (fX == nullptr)
        return ::testing::AssertionFailure() << "no connection to " << fServer.DisplayName();
    return ::testing::AssertionSuccess();
}

std::string window_name(Display* x, ::Window window)
{
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length is in units of 32 bits, so up to 1024 bytes of title are read. A window without
    // the property gives no data, and the name stays empty.
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
            XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success
        && data != nullptr)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return name;
}

::Window top_level_named(Display* x, const std::string& title)
{
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    ::Window found = 0;
    // Goes from the bottom of the stack and stops at the first match; deeper descendants are not
    // searched.
    for (unsigned int i = 0; i < count && found == 0; i++)
        if (window_name(x, children[i]) == title)
            found = children[i];
    if (children != nullptr)
        XFree(children);
    return found;
}

IgnoredWatcherErrors::IgnoredWatcherErrors(Display* watcher)
{
    sWatcher = watcher;
    // Xlib keeps one handler for the whole process, hence the static state, and two of these must
    // not be alive at once.
    sPrevious = XSetErrorHandler(&IgnoredWatcherErrors::Handle);
}

IgnoredWatcherErrors::~IgnoredWatcherErrors()
{
    XSetErrorHandler(sPrevious);
    sWatcher = nullptr;
}

int IgnoredWatcherErrors::Handle(Display* display, XErrorEvent* error)
{
    // Xlib ignores the value returned, so returning is enough to drop the error.
    if (display == sWatcher || sPrevious == nullptr)
        return 0;
    return sPrevious(display, error);
}

} // namespace test
