#include <interface/display/x11/X11Display.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <set>
#include <X11/Xproto.h>
#include <poll.h>
#include <thread>
#include <interface/InterfaceDefs.h>
#include <interface/display/KeyCodes.h>
#include <interface/display/WorkspaceSwitch.h>
#include <interface/display/x11/X11Clipboard.h>
#include <interface/display/x11/X11InputMethod.h>
#include <interface/display/x11/X11NativeWindow.h>
#include <interface/display/x11/X11Window.h>
#include <interface/display/x11/XdndReceiver.h>
#include <support/OS.h>

namespace kit {

namespace {

// The state mask does not tell left keys from right ones, so the left key is reported. Control
// counts as both the command and the control key, and Alt and Super both count as option.
uint32 modifiers_of_state(unsigned int state)
{
    uint32 held = 0;
    if (state & ShiftMask)
        held |= B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
    if (state & ControlMask)
        held |= B_COMMAND_KEY | B_CONTROL_KEY | B_LEFT_COMMAND_KEY | B_LEFT_CONTROL_KEY;
    if (state & (Mod1Mask | Mod4Mask))
        held |= B_OPTION_KEY | B_LEFT_OPTION_KEY;
    if (state & LockMask)
        held |= B_CAPS_LOCK;
    if (state & Mod2Mask)
        held |= B_NUM_LOCK;
    return held;
}

// The bit a modifier key itself adds, so that the state reads right the moment
// the key goes down.
uint32 modifier_of_keysym(KeySym sym)
{
    // Left and right keys give the same bits here. Zero means that the key is not one of these
    // modifiers, and HandleKey then treats it as an ordinary key.
    switch (sym) {
    case XK_Shift_L:
    case XK_Shift_R: return B_SHIFT_KEY;
    case XK_Control_L:
    case XK_Control_R: return B_COMMAND_KEY | B_CONTROL_KEY;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Super_L:
    case XK_Super_R:
    case XK_Meta_L:
    case XK_Meta_R: return B_OPTION_KEY;
    default: return 0;
    }
}

uint32 button_bit(unsigned int button)
{
    // X numbers the middle button 2 and the right one 3, so the two change places here. Wheel
    // buttons give 0.
    switch (button) {
    case Button1: return B_PRIMARY_MOUSE_BUTTON;
    case Button3: return B_SECONDARY_MOUSE_BUTTON;
    case Button2: return B_TERTIARY_MOUSE_BUTTON;
    default: return 0;
    }
}

// The character a key stands for: a special key's code, or the code point.
int32 char_of_keysym(KeySym sym, int32* key)
{
    *key = 0;
    // Function keys share one character and are told apart by the key code: F3 gives
    // B_FUNCTION_KEY with B_F1_KEY + 2.
    if (sym >= XK_F1 && sym <= XK_F12) {
        *key = B_F1_KEY + int32(sym - XK_F1);
        return B_FUNCTION_KEY;
    }
    switch (sym) {
    case XK_BackSpace: return B_BACKSPACE;
    case XK_Return:
    case XK_KP_Enter: return B_ENTER;
    case XK_Tab:
    case XK_ISO_Left_Tab: return B_TAB;
    case XK_Escape: return B_ESCAPE;
    case XK_Left:
    case XK_KP_Left: return B_LEFT_ARROW;
    case XK_Right:
    case XK_KP_Right: return B_RIGHT_ARROW;
    case XK_Up:
    case XK_KP_Up: return B_UP_ARROW;
    case XK_Down:
    case XK_KP_Down: return B_DOWN_ARROW;
    case XK_Delete:
    case XK_KP_Delete: return B_DELETE;
    case XK_Insert: return B_INSERT;
    case XK_Home: return B_HOME;
    case XK_End: return B_END;
    case XK_Prior: return B_PAGE_UP;
    case XK_Next: return B_PAGE_DOWN;
    case XK_KP_Space: return B_SPACE;
    default: break;
    }
    // In these two ranges a keysym has the same number as its Latin-1 character, so 0xE9 is
    // already the code point of é.
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        return int32(sym);
    // Keysyms for other Unicode characters are the code point plus 0x01000000: 0x010020AC gives
    // 0x20AC, the euro sign.
    if ((sym & 0xff000000) == 0x01000000)
        return int32(sym & 0x00ffffff);
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return int32('0' + (sym - XK_KP_0));
    // Zero stands for no character; HandleKey then falls back on the other keysym or on the
    // hardware key code.
    return 0;
}

// Xlib's own handler ends the process at any error. Windows come and go
// between a request and the server's answer (one destroyed by another client,
// one hidden before it takes the focus), so errors about them are normal;
// any other kind is written to standard error once and the program goes on.
int error_handler(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable
        || (error->error_code == BadMatch && error->request_code == X_SetInputFocus))
        return 0;
    static std::mutex sReportedLock;
    static std::set<std::pair<int, int>> sReported;
    {
        std::lock_guard<std::mutex> lock(sReportedLock);
        if (!sReported.insert({error->error_code, error->request_code}).second)
            return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof(text));
    std::fprintf(stderr, "X11: %s (request %d.%d); further errors of this kind are not shown\n",
        text, int(error->request_code), int(error->minor_code));
    return 0;
}

// The desktop's resolution: what its resources tell programs (Xft.dpi, as
// desktops set it for a dense screen), else the server's own.
double desktop_dpi(Display* display)
{
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        XrmDatabase database = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value)
            && value.addr != nullptr)
            dpi = std::atof(value.addr);
        if (database != nullptr)
            XrmDestroyDatabase(database);
    }
    int screen = DefaultScreen(display);
    if (dpi <= 0 && DisplayWidthMM(display, screen) > 0)
        dpi = DisplayWidth(display, screen) * 25.4 / DisplayWidthMM(display, screen);
    return dpi > 0 ? dpi : 96;
}

// Whole pixels per unit, so that lines and pictures stay sharp.
float scale_for(double dpi)
{
    return float(std::max(1.0, std::floor(dpi / 96 + 0.25)));
}

// Times are in microseconds: a refused grab is tried again every 10 ms for up to one second.
constexpr bigtime_t kGrabPatience = 1000000;
constexpr bigtime_t kGrabRetryDelay = 10000;

} // namespace

std::unique_ptr<X11Display> X11Display::Open()
{
    // Tests and tools may open connections of their own on other threads.
    static bool sThreadsReady = XInitThreads() != 0;
    if (!sThreadsReady)
        return nullptr;
    // The input method takes its character set from the locale; the system's
    // text is UTF-8 throughout, so a plain C locale becomes the UTF-8 one.
    const char* ctype = setlocale(LC_CTYPE, "");
    if (ctype == nullptr || std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0
        || !XSupportsLocale())
        setlocale(LC_CTYPE, "C.UTF-8");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    XSetErrorHandler(error_handler);
    XSetIOErrorHandler(IOErrorHandler);
    IgnoreBrokenConnectionSignal();
    return std::unique_ptr<X11Display>(new X11Display(display));
}

// Xlib writes to its connection without asking to be spared the signal, so a
// server that went away would end the process at the next write; ignored, the
// write fails and the lost server is handled below. A handler the program set
// itself is left alone.
void X11Display::IgnoreBrokenConnectionSignal()
{
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
}

// A lost server does not end the process at once, as Xlib would: the
// application is asked to quit (see the event loop), so that it ends through
// its own quit and keeps what it keeps there.
int X11Display::IOErrorHandler(Display*)
{
    // After this returns, Xlib calls the exit handler registered for the connection. The
    // constructor sets that to ConnectionLost, which replaces the default of ending the process.
    return 0;
}

void X11Display::ConnectionLost(Display*, void* self)
{
    // Only the flag is set here; EventLoop checks it between steps, leaves its loop and closes the
    // queue, so waiting callers are released.
    static_cast<X11Display*>(self)->fLost = true;
}

BRect X11Display::ToPixels(BRect units) const
{
    return BRect(std::floor(units.left * fScale), std::floor(units.top * fScale),
        std::floor((units.right + 1) * fScale) - 1, std::floor((units.bottom + 1) * fScale) - 1);
}

BRect X11Display::ToUnits(BRect pixels) const
{
    return BRect(pixels.left / fScale, pixels.top / fScale, (pixels.right + 1) / fScale - 1,
        (pixels.bottom + 1) / fScale - 1);
}

uint32 X11Display::ButtonsOf(unsigned int state)
{
    // These bits must agree with button_bit, because HandleButton adds and removes single buttons
    // in a mask made here.
    return ((state & Button1Mask) ? 1u : 0u) | ((state & Button3Mask) ? 2u : 0u)
        | ((state & Button2Mask) ? 4u : 0u);
}

X11Display::X11Display(Display* display) : fDisplay(display)
{
    int screen = DefaultScreen(fDisplay);
    fScreen = BRect(0, 0, float(DisplayWidth(fDisplay, screen) - 1),
        float(DisplayHeight(fDisplay, screen) - 1));
    fScale = scale_for(desktop_dpi(fDisplay));
    XSetIOErrorExitHandler(fDisplay, ConnectionLost, this);
    fSharesMemory = X11WindowImage::ServerSharesMemory(fDisplay);
    if (fSharesMemory)
        fPutCompletion = XShmGetEventBase(fDisplay) + ShmCompletion;
    XSelectInput(fDisplay, DefaultRootWindow(fDisplay), PropertyChangeMask);
    fWorkspace = int32(RootCardinal("_NET_CURRENT_DESKTOP", 0));
    fClipboard = std::make_unique<X11Clipboard>(
        fDisplay, [this](std::function<void()> work) { return fRequests.Call(std::move(work)); },
        [this](std::function<void()> work) { fRequests.Post(std::move(work)); });
    fInput = std::make_unique<X11InputMethod>(fDisplay);
    fDrops = std::make_unique<XdndReceiver>(fDisplay);
    // From here on only the loop's thread uses the connection.
    std::thread([this] { EventLoop(); }).detach();
}

X11Display::~X11Display()
{
    // The flag is set before the empty request is posted: the request wakes the poll, and the loop
    // then sees that it should stop.
    fQuitting = true;
    fRequests.Post([] {});
    {
        std::unique_lock<std::mutex> lock(fEndLock);
        // The thread is detached and cannot be joined, so this wait takes the place of a join. It
        // returns at once if a lost server has already ended the loop.
        fEndSignal.wait(lock, [this] { return fLoopEnded; });
    }
    // The clipboard, the input method and the windows use the connection, so they go before it is
    // closed.
    fClipboard.reset();
    fInput.reset();
    fWindows.clear();
    XCloseDisplay(fDisplay);
}

void X11Display::EventLoop()
{
    pollfd fds[2] = {{ConnectionNumber(fDisplay), POLLIN, 0},
        {fRequests.WakeDescriptor(), POLLIN, 0}};
    while (!fQuitting && !fLost) {
        fRequests.RunPending();
        while (!fLost && XPending(fDisplay) > 0) {
            XEvent event;
            XNextEvent(fDisplay, &event);
            if (!fInput->Filter(event))
                Handle(event);
        }
        XFlush(fDisplay);
        // Flushing may have read more events into Xlib's queue; those would not
        // wake the poll.
        if (fLost || XEventsQueued(fDisplay, QueuedAlready) > 0)
            continue;
        poll(fds, 2, GrabRetryTimeout());
        RetryGrab();
    }
    fRequests.Close();
    // A server that went, or that ended this program's connection (xkill),
    // took every window with it: each is a window the user closed. No window
    // can ask the user anything any more, and the application is told to quit
    // first, so that nothing it does for those closes waits for an answer.
    if (fLost) {
        if (!fQuitting)
            display_connection_lost();
        DisplayEvent closed;
        closed.kind = DisplayEvent::Kind::CloseRequested;
        closed.when = system_time();
        std::vector<unsigned long> ids;
        {
            std::lock_guard<std::mutex> lock(fClientLock);
            for (const auto& [id, client] : fClients)
                ids.push_back(id);
        }
        for (unsigned long id : ids)
            Deliver(id, closed);
    }
    std::lock_guard<std::mutex> lock(fEndLock);
    fLoopEnded = true;
    fEndSignal.notify_all();
}

void X11Display::PostTo(unsigned long xid, std::function<void(X11Window&)> work)
{
    fRequests.Post([this, xid, work = std::move(work)] {
        // The window is looked up when the work runs, not when it is posted, so work for a window
        // destroyed in the meantime is dropped.
        if (X11Window* window = Find(xid))
            work(*window);
    });
}

bool X11Display::CallOn(unsigned long xid, const std::function<void(X11Window&)>& work)
{
    bool found = false;
    // Capturing by reference is sound because Call returns only once the work has run or has been
    // dropped.
    bool ran = fRequests.Call([&] {
        if (X11Window* window = Find(xid)) {
            found = true;
            work(*window);
        }
    });
    // True needs both: the loop ran the request, and the window still existed at that moment.
    return ran && found;
}

X11Window* X11Display::Find(unsigned long id)
{
    auto found = fWindows.find(id);
    return found != fWindows.end() ? found->second.get() : nullptr;
}

X11Window* X11Display::FindShowing(unsigned long xid)
{
    auto replaced = fReplacements.find(xid);
    X11Window* window = Find(replaced != fReplacements.end() ? replaced->second : xid);
    return window != nullptr && window->XID() == xid ? window : nullptr;
}

// A window that another client destroyed (a window manager that crashed, a
// tool that closes windows) is a window the user closed: the window hears a
// close request, and a new X window stands in for it, for a window that stays
// open or shows again.
void X11Display::HandleDestroyed(X11Window& window)
{
    unsigned long gone = window.XID();
    fInput->Detach(gone);
    PointerReleasedBy(gone);
    fReplacements.erase(gone);
    window.Recreate();
    fReplacements[window.XID()] = window.Id();
    fInput->Attach(window.XID());
    fDrops->MakeAware(window.XID());
    DisplayEvent closed;
    closed.kind = DisplayEvent::Kind::CloseRequested;
    closed.when = system_time();
    Deliver(window.Id(), closed);
}

std::unique_ptr<NativeWindow> X11Display::CreateWindow(DisplayClient* client,
    const std::string& title, BRect frame, const WindowStyle& style)
{
    unsigned long xid = 0;
    fRequests.Call([&] {
        auto window = std::make_unique<X11Window>(*this, title, ToPixels(frame), style);
        xid = window->XID();
        fWindows[xid] = std::move(window);
        fInput->Attach(xid);
        fDrops->MakeAware(xid);
        std::lock_guard<std::mutex> lock(fClientLock);
        fClients[xid] = client;
    });
    return std::make_unique<X11NativeWindow>(*this, xid);
}

void X11Display::DestroyWindow(unsigned long xid)
{
    {
        std::lock_guard<std::mutex> lock(fClientLock);
        fClients.erase(xid);
    }
    fRequests.Post([this, xid] {
        X11Window* window = Find(xid);
        if (window == nullptr)
            return;
        fInput->Detach(window->XID());
        PointerReleasedBy(window->XID());
        fReplacements.erase(window->XID());
        fWindows.erase(xid);
    });
}

void X11Display::PointerGrabbedBy(unsigned long xid)
{
    // The list is a stack with the current holder last. Erasing first keeps ids unique: with [A,
    // B], a new grab by A gives [B, A].
    std::erase(fGrabbers, xid);
    fGrabbers.push_back(xid);
    fGrabGivenUpAt = system_time() + kGrabPatience;
    TryGrab(xid);
}

// The program's own windows still get their events; only presses elsewhere
// come to the grabbing window. Another client may hold the pointer for a
// moment (a window manager, a program checking it): the loop asks again a
// little later, for a second at most, as long as the window still wants it.
void X11Display::TryGrab(unsigned long xid)
{
    int status = XGrabPointer(fDisplay, xid, True,
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
        None, CurrentTime);
    // Only these two results can pass by themselves in a moment; with another failure no retry is
    // planned.
    bool refused = status == AlreadyGrabbed || status == GrabFrozen;
    bigtime_t now = system_time();
    // Zero means that no retry is due, which covers success, other failures and patience that has
    // run out.
    fGrabRetry = refused && now < fGrabGivenUpAt ? xid : 0;
    fGrabRetryAt = now + kGrabRetryDelay;
}

// Milliseconds until the next try at a refused grab, or -1 for none.
int X11Display::GrabRetryTimeout() const
{
    if (fGrabRetry == 0)
        return -1;
    // A time already past gives 0, since poll takes a negative value as waiting without end. The
    // division rounds down, so 9500 microseconds become 9 ms; a wake slightly too early does no
    // harm because RetryGrab checks the time again.
    return int(std::max<bigtime_t>(0, fGrabRetryAt - system_time()) / 1000);
}

void X11Display::RetryGrab()
{
    if (fGrabRetry == 0 || system_time() < fGrabRetryAt)
        return;
    unsigned long xid = fGrabRetry;
    // Cleared first; TryGrab sets it again if the server still refuses. A window that is no longer
    // the last grabber is not retried.
    fGrabRetry = 0;
    if (!fGrabbers.empty() && fGrabbers.back() == xid)
        TryGrab(xid);
}

void X11Display::PointerReleasedBy(unsigned long xid)
{
    // Only the last grabber holds the pointer. With [A, B], releasing A leaves B's grab as it is,
    // while releasing B hands the pointer back to A.
    bool holding = !fGrabbers.empty() && fGrabbers.back() == xid;
    std::erase(fGrabbers, xid);
    if (!holding)
        return;
    if (fGrabbers.empty()) {
        XUngrabPointer(fDisplay, CurrentTime);
        return;
    }
    unsigned long previous = fGrabbers.back();
    fGrabbers.pop_back();
    // Going through PointerGrabbedBy gives the earlier window a new grab with its full second of
    // patience.
    PointerGrabbedBy(previous);
}

// Windows hear of points and frames in the kit's units.
void X11Display::Deliver(unsigned long xid, const DisplayEvent& event)
{
    DisplayEvent inUnits = event;
    inUnits.where = ToUnits(event.where);
    inUnits.screenWhere = ToUnits(event.screenWhere);
    if (event.frame.IsValid())
        inUnits.frame = ToUnits(event.frame);
    std::lock_guard<std::mutex> lock(fClientLock);
    auto found = fClients.find(xid);
    if (found != fClients.end())
        found->second->DisplayEventArrived(inUnits);
}

unsigned long X11Display::AtomFor(const char* name)
{
    // Asking the server for an atom costs a round trip, so each answer is kept. The map has no
    // lock and belongs to the thread that uses the connection.
    auto found = fAtoms.find(name);
    if (found != fAtoms.end())
        return found->second;
    ::Atom atom = XInternAtom(fDisplay, name, False);
    fAtoms[name] = atom;
    return atom;
}

long X11Display::RootCardinal(const char* property, long fallback)
{
    return Cardinal(DefaultRootWindow(fDisplay), property, fallback);
}

long X11Display::Cardinal(unsigned long xid, const char* property, long fallback)
{
    ::Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long value = fallback;
    // One 32-bit item is asked for, and Xlib hands such items over as C longs, whatever the size
    // of a long. A missing property, another type or another format leaves the fallback in place.
    if (XGetWindowProperty(fDisplay, xid, AtomFor(property), 0, 1, False,
            XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    if (data != nullptr)
        XFree(data);
    return value;
}

int32 X11Display::CountWorkspaces()
{
    long count = 1;
    fRequests.Call([&] { count = RootCardinal("_NET_NUMBER_OF_DESKTOPS", 1); });
    // At least one workspace is reported, also when the window manager sets no count or the queue
    // is closed.
    return int32(std::max(1L, count));
}

int32 X11Display::CurrentWorkspace()
{
    long current = 0;
    // The server is asked because fWorkspace belongs to the loop's thread and holds the last
    // switch handled there.
    fRequests.Call([&] { current = RootCardinal("_NET_CURRENT_DESKTOP", 0); });
    return int32(current);
}

void X11Display::ActivateWorkspace(int32 workspace)
{
    fRequests.Post([this, workspace] {
        // This only asks the window manager. The switch itself comes back as a change of the root
        // property, and HandleWorkspaceChange tells the windows then.
        SendRootMessage(DefaultRootWindow(fDisplay), "_NET_CURRENT_DESKTOP", workspace,
            CurrentTime);
    });
}

uint32 X11Display::Modifiers()
{
    // Keys held before any window of ours had the focus reach no window: the
    // server knows them all.
    uint32 held = fHeld.load();
    // If the loop has ended or the query fails, the state recorded at the last key event is
    // returned.
    fRequests.Call([&] {
        ::Window root, child;
        int rootX, rootY, x, y;
        unsigned int mask = 0;
        if (XQueryPointer(fDisplay, DefaultRootWindow(fDisplay), &root, &child, &rootX, &rootY,
                &x, &y, &mask))
            held = modifiers_of_state(mask);
    });
    return held;
}

void X11Display::SendRootMessage(unsigned long xid, const char* type, long d0, long d1, long d2)
{
    // The message names the window it is about but is sent to the root with the substructure
    // masks, which is where a window manager listens for such requests.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = AtomFor(type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = d0;
    event.xclient.data.l[1] = d1;
    event.xclient.data.l[2] = d2;
    XSendEvent(fDisplay, DefaultRootWindow(fDisplay), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Display::Handle(XEvent& event)
{
    XdndReceiver::Drop drop;
    bool dropped = false;
    if (fDrops->Handle(event, &drop, &dropped)) {
        if (X11Window* window = dropped ? FindShowing(drop.window) : nullptr) {
            drop.event.where = drop.event.screenWhere - window->KnownFrame().LeftTop();
            Deliver(window->Id(), drop.event);
        }
        return;
    }
    if (fClipboard->Handle(event))
        return;
    if (event.type == PropertyNotify && event.xproperty.window == DefaultRootWindow(fDisplay)) {
        if (event.xproperty.atom == AtomFor("_NET_CURRENT_DESKTOP"))
            HandleWorkspaceChange();
        return;
    }
    X11Window* found = FindShowing(event.xany.window);
    if (found == nullptr)
        return;
    X11Window& window = *found;
    if (event.type == DestroyNotify) {
        if (event.xdestroywindow.window == window.XID())
            HandleDestroyed(window);
        return;
    }
    if (event.type == fPutCompletion) {
        window.PutCompleted(event.xany.serial);
        return;
    }
    DisplayEvent out;
    out.when = system_time();
    switch (event.type) {
    case Expose:
        window.Repaint(BRect(float(event.xexpose.x), float(event.xexpose.y),
            float(event.xexpose.x + event.xexpose.width - 1),
            float(event.xexpose.y + event.xexpose.height - 1)));
        return;
    case MapNotify:
        window.Mapped();
        return;
    case UnmapNotify:
        window.Unmapped();
        return;
    case KeyPress:
    case KeyRelease:
        HandleKey(window, event);
        return;
    case ButtonPress:
    case ButtonRelease:
        HandleButton(window, event);
        return;
    case MotionNotify:
        out.kind = DisplayEvent::Kind::MouseMoved;
        out.where = BPoint(float(event.xmotion.x), float(event.xmotion.y));
        out.screenWhere = BPoint(float(event.xmotion.x_root), float(event.xmotion.y_root));
        out.buttons = ButtonsOf(event.xmotion.state);
        out.modifiers = modifiers_of_state(event.xmotion.state);
        break;
    case LeaveNotify:
        // The pointer leaving the window reaches the window as a move outside it;
        // crossings made by grabs (a window-manager drag) are no moves.
        if (event.xcrossing.mode != NotifyNormal)
            return;
        out.kind = DisplayEvent::Kind::MouseMoved;
        out.where = BPoint(float(event.xcrossing.x), float(event.xcrossing.y));
        out.screenWhere = BPoint(float(event.xcrossing.x_root), float(event.xcrossing.y_root));
        out.buttons = ButtonsOf(event.xcrossing.state);
        out.modifiers = modifiers_of_state(event.xcrossing.state);
        break;
    case PropertyNotify: {
        if (event.xproperty.atom == AtomFor("_NET_FRAME_EXTENTS")) {
            window.ReadFrameExtents();
            return;
        }
        if (event.xproperty.atom != AtomFor("_NET_WM_DESKTOP")
            || event.xproperty.state != PropertyNewValue)
            return;
        // "All desktops" may come back as -1.
        long desktop = Cardinal(window.XID(), "_NET_WM_DESKTOP", LONG_MIN);
        if (desktop == LONG_MIN || (out.workspaces = window.DesktopSet(
                                  static_cast<unsigned long>(desktop))) == 0)
            return;
        out.kind = DisplayEvent::Kind::WorkspacesChanged;
        break;
    }
    case ConfigureNotify:
        HandleConfigure(window, event);
        return;
    case FocusIn:
    case FocusOut:
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)
            return;
        fInput->Focus(window.XID(), event.type == FocusIn);
        out.kind = event.type == FocusIn ? DisplayEvent::Kind::Activated
                                         : DisplayEvent::Kind::Deactivated;
        break;
    case ClientMessage:
        if (event.xclient.message_type != AtomFor("WM_PROTOCOLS")
            || ::Atom(event.xclient.data.l[0]) != AtomFor("WM_DELETE_WINDOW"))
            return;
        out.kind = DisplayEvent::Kind::CloseRequested;
        break;
    default:
        return;
    }
    Deliver(window.Id(), out);
}

void X11Display::HandleKey(X11Window& window, XEvent& event)
{
    bool down = event.type == KeyPress;
    KeySym shifted = NoSymbol;
    char ignored[16];
    XLookupString(&event.xkey, ignored, sizeof(ignored), &shifted, nullptr);
    KeySym plain = XkbKeycodeToKeysym(fDisplay, KeyCode(event.xkey.keycode), 0, 0);

    uint32 held = modifiers_of_state(event.xkey.state);
    uint32 own = modifier_of_keysym(plain);
    held = down ? (held | own) : (held & ~own);
    fHeld.store(held);
    if (own != 0) {
        DisplayEvent changed;
        changed.kind = DisplayEvent::Kind::ModifiersChanged;
        changed.when = system_time();
        changed.modifiers = held;
        Deliver(window.Id(), changed);
        return;
    }

    // What the input method commits is typed as it stands: a composed
    // character, or a whole run of Japanese in one key message.
    std::string committed;
    bool composed = down && fInput->Committed(event, &committed)
        && ((held & (B_COMMAND_KEY | B_OPTION_KEY)) == 0 || event.xkey.keycode == 0)
        && static_cast<unsigned char>(committed[0]) >= 0x20 && committed[0] != 0x7f;

    DisplayEvent out;
    out.kind = down ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp;
    out.when = fKeyClock.LocalTime(uint32(event.xkey.time), system_time());
    out.modifiers = held;
    int32 functionKey = 0, plainKey = 0;
    int32 character = char_of_keysym(shifted, &functionKey);
    int32 rawChar = char_of_keysym(plain, &plainKey);
    if (character == 0)
        character = rawChar;
    out.rawChar = rawChar != 0 ? rawChar : character;
    if (character != 0)
        out.bytes = utf8_of(uint32(character));
    out.key = functionKey != 0 ? functionKey : key_code_for_char(out.rawChar);
    if (out.key == 0)
        out.key = int32(event.xkey.keycode);
    if (composed && committed != out.bytes)
        out.bytes = committed;
    Deliver(window.Id(), out);
}

void X11Display::HandleButton(X11Window& window, XEvent& event)
{
    DisplayEvent out;
    out.when = system_time();
    out.where = BPoint(float(event.xbutton.x), float(event.xbutton.y));
    out.screenWhere = BPoint(float(event.xbutton.x_root), float(event.xbutton.y_root));
    out.modifiers = modifiers_of_state(event.xbutton.state);
    unsigned int button = event.xbutton.button;
    if (button == Button4 || button == Button5) {
        if (event.type != ButtonPress)
            return;
        out.kind = DisplayEvent::Kind::WheelChanged;
        out.wheelY = button == Button4 ? -1 : 1;
        Deliver(window.Id(), out);
        return;
    }
    uint32 before = ButtonsOf(event.xbutton.state);
    if (event.type == ButtonPress) {
        out.kind = DisplayEvent::Kind::MouseDown;
        out.buttons = before | button_bit(button);
        out.clicks = fClicks.Press(out.buttons, out.screenWhere, out.when);
    } else {
        out.kind = DisplayEvent::Kind::MouseUp;
        out.buttons = before & ~button_bit(button);
    }
    Deliver(window.Id(), out);
}

void X11Display::HandleConfigure(X11Window& window, XEvent& event)
{
    DisplayEvent out;
    out.when = system_time();
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(fDisplay, window.XID(), DefaultRootWindow(fDisplay), 0, 0, &x, &y,
        &child);
    BRect known = window.KnownFrame();
    int width = event.xconfigure.width, height = event.xconfigure.height;
    if (window.HasFixedSize()) {
        width = known.IntegerWidth() + 1;
        height = known.IntegerHeight() + 1;
    }
    BRect now(float(x), float(y), float(x + width - 1), float(y + height - 1));
    bool moved = int32(known.left) != x || int32(known.top) != y;
    bool resized = int32(known.Width()) != int32(now.Width())
        || int32(known.Height()) != int32(now.Height());
    if (!moved && !resized)
        return;
    window.SetKnownFrame(now);
    out.frame = now;
    if (moved) {
        out.kind = DisplayEvent::Kind::WindowMoved;
        Deliver(window.Id(), out);
    }
    if (resized) {
        out.kind = DisplayEvent::Kind::WindowResized;
        Deliver(window.Id(), out);
    }
}


void X11Display::HandleWorkspaceChange()
{
    int32 now = int32(RootCardinal("_NET_CURRENT_DESKTOP", 0));
    int32 previous = fWorkspace;
    if (now == previous)
        return;
    // Stored before the windows are told, so a repeated notice of the same workspace stops at the
    // check above.
    fWorkspace = now;
    for (auto& [xid, window] : fWindows)
        for (const DisplayEvent& event :
            workspace_switch_events(window->Workspaces(), previous, now))
            Deliver(xid, event);
}

} // namespace kit
