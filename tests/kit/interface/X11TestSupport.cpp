/*
 * Starts a virtual X server, connects to it as a client apart from the kit, and reads back what
 * the server holds about windows. Connect checks the server, then the kit's display, opens the
 * connection, sets the resources and starts the window manager, stopping at the first failure. The
 * free functions work on whatever connection they are given and return an empty or zero result
 * when a window or property can't be read. IgnoredWatcherErrors replaces Xlib's error handler,
 * which is one for the whole process.
 */
#include "X11TestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <harness/Harness.h>
#include <spawn.h>
#include <sys/wait.h>

#include "common/Eventually.h"

extern char** environ;

namespace test {

SecondXClient::SecondXClient(const Desktop& desktop)
    : fDesktop(desktop), fServer(desktop.width, desktop.height, desktop.dpi)
{
}

SecondXClient::~SecondXClient()
{
    // The manager goes first, while its server still runs: fServer is destroyed after this body.
    // The test also keeps -1 from reaching kill, where it would mean every process we may signal.
    // Waiting reaps the child.
    if (fWindowManager > 0) {
        kill(fWindowManager, SIGTERM);
        int status;
        waitpid(fWindowManager, &status, 0);
    }
    if (fX != nullptr)
        XCloseDisplay(fX);
}

// The manager has taken the screen once the root names the window that
// tells so.
::testing::AssertionResult SecondXClient::StartWindowManager()
{
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output must be redirected before standard error is made a copy of it; the other way
    // round, errors would still go to the old output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int spawned = posix_spawnp(&fWindowManager, argv[0], &actions, nullptr,
        const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number and leaves the pid unspecified on failure, so it is
    // set back to -1 for the destructor.
    if (spawned != 0) {
        fWindowManager = -1;
        return ::testing::AssertionFailure() << "openbox did not start";
    }
    // This polls over fX, so the connection must already be open. On a timeout the pid is kept,
    // and the destructor still ends the process.
    bool managing = eventually([&] {
        return !long_property(fX, DefaultRootWindow(fX), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                    .empty();
    }, std::chrono::seconds(20));
    if (!managing)
        return ::testing::AssertionFailure() << "openbox did not take the screen";
    return ::testing::AssertionSuccess();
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
    fX = XOpenDisplay(fServer.DisplayName().c_str());
    if (fX == nullptr)
        return ::testing::AssertionFailure() << "no connection to " << fServer.DisplayName();
    if (fDesktop.resourceDpi > 0) {
        // A resourceDpi of 144 writes the resource Xft.dpi with the value 144, replacing all
        // resources the root window had.
        std::string resources = "Xft.dpi:\t" + std::to_string(fDesktop.resourceDpi) + "\n";
        XChangeProperty(fX, DefaultRootWindow(fX), XA_RESOURCE_MANAGER, XA_STRING, 8,
            PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
            int(resources.size()));
        // XChangeProperty is only queued; the sync makes sure the server has the resources before
        // a manager starts or the test goes on.
        XSync(fX, False);
    }
    if (fDesktop.windowManager)
        return StartWindowManager();
    return ::testing::AssertionSuccess();
}

std::string window_name(Display* x, ::Window window)
{
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // The length counts 32-bit units, so at most 1024 bytes of title are read. A missing property,
    // or one of another type, gives a count of 0 and an empty name.
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
            XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success
        && data != nullptr)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return name;
}

namespace {

// Under a window manager the program's windows sit inside the manager's frames.
::Window named_below(Display* x, ::Window parentWindow, const std::string& title, int depth)
{
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, parentWindow, &root, &parent, &children, &count))
        return 0;
    ::Window found = 0;
    // All children on this level are compared before any is searched, so a match here wins over
    // one further down.
    for (unsigned int i = 0; i < count && found == 0; i++)
        if (window_name(x, children[i]) == title)
            found = children[i];
    for (unsigned int i = 0; i < count && found == 0 && depth > 1; i++)
        found = named_below(x, children[i], title, depth - 1);
    if (children != nullptr)
        XFree(children);
    return found;
}

} // namespace

::Window top_level_named(Display* x, const std::string& title)
{
    // Three levels reach the root's children, their children and one level more, enough for a
    // window inside a manager's frame.
    return named_below(x, DefaultRootWindow(x), title, 3);
}

TextProperty text_property(Display* x, ::Window window, const char* property)
{
    TextProperty result;
    XTextProperty value{};
    if (!XGetTextProperty(x, window, &value, XInternAtom(x, property, False)))
        return result;
    if (value.encoding != 0) {
        char* name = XGetAtomName(x, value.encoding);
        result.type = name != nullptr ? name : "";
        XFree(name);
    }
    char** list = nullptr;
    int count = 0;
    // A positive result counts characters that could not be converted, and the text is still
    // usable, hence the comparison with Success. A property can hold several strings; the first is
    // taken.
    if (Xutf8TextPropertyToTextList(x, &value, &list, &count) >= Success && count > 0)
        result.text = list[0];
    if (list != nullptr)
        XFreeStringList(list);
    XFree(value.value);
    return result;
}

std::vector<long> long_property(Display* x, ::Window window, const char* property, Atom type)
{
    Atom actual;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Xlib hands out format 32 items as C longs, even where a long has 64 bits, so the data is
    // read as longs and not as 32-bit integers. Other formats would be misread and are turned
    // away.
    if (XGetWindowProperty(x, window, XInternAtom(x, property, False), 0, 1 << 16, False, type,
            &actual, &format, &count, &after, &data) == Success
        && data != nullptr && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data != nullptr)
        XFree(data);
    return values;
}

std::vector<long> frame_extents(Display* x, ::Window window)
{
    return long_property(x, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
}

BRect content_on_screen(Display* x, ::Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x, window, &attributes))
        return BRect();
    int left = 0, top = 0;
    ::Window child;
    // Attributes give a position relative to the parent, which may be a manager's frame, so the
    // window's origin is translated to the root instead.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    // The right and bottom edges belong to a BRect: content 200 wide at left 100 ends at 299.
    return BRect(float(left), float(top), float(left + attributes.width - 1),
        float(top + attributes.height - 1));
}

IgnoredWatcherErrors::IgnoredWatcherErrors(Display* watcher)
{
    // Xlib's handler takes no data of its own, so the state is static and serves one instance at a
    // time. The watcher is set before the handler that compares against it goes in.
    sWatcher = watcher;
    sPrevious = XSetErrorHandler(&IgnoredWatcherErrors::Handle);
}

IgnoredWatcherErrors::~IgnoredWatcherErrors()
{
    XSetErrorHandler(sPrevious);
    sWatcher = nullptr;
}

int IgnoredWatcherErrors::Handle(Display* display, XErrorEvent* error)
{
    // Xlib ignores the value; returning at all is what lets the process go on.
    if (display == sWatcher || sPrevious == nullptr)
        return 0;
    return sPrevious(display, error);
}

} // namespace test
