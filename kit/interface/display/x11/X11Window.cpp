/*
 * Keeps one top-level X window in step with what the program asked for. The setters for title,
 * frame, style, limits, icon and owner store the value first and then send it to the server, so
 * that Recreate can build an equal X window from the members alone. Two states stay apart: fShown
 * is what the program wants, fMapped is what Mapped and Unmapped last recorded, and requests to
 * the window manager depend on the latter. Finished pixels go into fImage, from which Repaint can
 * draw again. Everything here uses the display's connection and so belongs on its thread.
 */
#include <interface/display/x11/X11Window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <interface/display/x11/X11Display.h>

namespace kit {

namespace {

// Turns a length counted from the first pixel to the last into a number of pixels: 99 gives 100
// and 0 gives 1. Negative lengths also give 1, since X refuses a window with a side of zero.
int32 pixels(float length)
{
    return std::max<int32>(1, int32(std::floor(length)) + 1);
}

} // namespace

X11Window::X11Window(X11Display& display, const std::string& title, BRect frame,
    const WindowStyle& style)
    : fDisplay(display), fTitle(title), fFrame(frame), fStyle(style), fImage(display)
{
    Create();
    // fId keeps the id of the first X window for good, while fXID changes with each Recreate.
    // Other code can go on naming the window by fId.
    fId = fXID;
}

// A window that stays open after its close request (one that asks to save
// first, say) shows again at once; one that closes hides the new X window.
void X11Window::Recreate()
{
    // The new X window starts unmapped. This must be cleared before Create, because ApplyStyle
    // sends requests to the window manager when fMapped is set.
    fMapped = false;
    fWantFocus = false;
    Create();
    if (fTransientFor != 0)
        XSetTransientForHint(fDisplay.Connection(), fXID, fTransientFor);
    // The server unmaps a window before it destroys it: what counts is
    // whether the program shows it.
    if (fShown)
        XMapWindow(fDisplay.Connection(), fXID);
}

// Makes the X window from the stored members and sets fXID, which all the calls after
// XCreateWindow rely on. It does not map the window and does not set the transient hint; Recreate
// does both where needed.
void X11Window::Create()
{
    Display* x = fDisplay.Connection();
    const WindowStyle& style = fStyle;
    BRect frame = fFrame;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
    // Override-redirect keeps the window manager away from undecorated windows such as menus: it
    // neither frames nor places them.
    attributes.override_redirect = style.decorated ? False : True;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask
        | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask
        | PropertyChangeMask;
    fXID = XCreateWindow(x, DefaultRootWindow(x), int(std::floor(frame.left)),
        int(std::floor(frame.top)), unsigned(pixels(frame.Width())), unsigned(pixels(frame.Height())),
        0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    ::Atom protocols[] = {fDisplay.AtomFor("WM_DELETE_WINDOW")};
    // With this protocol the manager sends a message when the user closes the window, instead of
    // cutting the program's connection.
    XSetWMProtocols(x, fXID, protocols, 1);
    SetTitle(fTitle);
    ApplyIdentity();
    ApplyIcon();
    ApplyStyle();
    ApplyHints();
}

// What desktops group and name the program's windows by: the program's name
// as instance and class, its process and its machine.
void X11Window::ApplyIdentity()
{
    Display* x = fDisplay.Connection();
    std::string name = program_invocation_short_name;
    std::string className = name;
    // A program called "editor" gets the instance "editor" and the class "Editor". The cast
    // matters because toupper is undefined for negative char values.
    if (!className.empty())
        className[0] = char(std::toupper(static_cast<unsigned char>(className[0])));
    XClassHint hint{name.data(), className.data()};
    XSetClassHint(x, fXID, &hint);
    char host[256] = "";
    // One byte less than the buffer is offered, so the name stays zero-terminated even when it is
    // cut short.
    if (gethostname(host, sizeof(host) - 1) == 0) {
        char* list[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(list, 1, &machine) != 0) {
            XSetWMClientMachine(x, fXID, &machine);
            XFree(machine.value);
        }
    }
    // Xlib reads format 32 items as longs, so the process id is widened first; passing the address
    // of an int would read past it where longs are wider.
    long pid = long(getpid());
    XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&pid), 1);
}

void X11Window::ReadFrameExtents()
{
    ::Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Zero borders stand when the property is missing or has another shape, as without a window
    // manager.
    fExtents = BRect(0, 0, 0, 0);
    if (XGetWindowProperty(fDisplay.Connection(), fXID, fDisplay.AtomFor("_NET_FRAME_EXTENTS"), 0,
            4, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data != nullptr && count == 4 && format == 32) {
        const long* widths = reinterpret_cast<const long*>(data);
        // The property lists left, right, top, bottom, while BRect takes left, top, right, bottom.
        // Values 1, 2, 24, 4 become BRect(1, 24, 2, 4).
        fExtents = BRect(float(widths[0]), float(widths[2]), float(widths[1]), float(widths[3]));
    }
    // Xlib may hand back a buffer even when there are no items in it, so it is freed whatever the
    // checks above found.
    if (data != nullptr)
        XFree(data);
}

void X11Window::SetIcon(int32 size, const std::vector<uint32>& argb)
{
    fIconSize = size;
    fIcon = argb;
    ApplyIcon();
}

void X11Window::ApplyIcon()
{
    // An icon that is not square in its count, or none at all, leaves the property as it is.
    // Create relies on this for windows without an icon.
    if (fIconSize <= 0 || fIcon.size() != size_t(fIconSize) * size_t(fIconSize))
        return;
    // Format 32 properties travel as longs, whatever their width here.
    std::vector<long> data{long(fIconSize), long(fIconSize)};
    // Width and height come before the pixels: an icon of size 16 makes 2 + 256 = 258 longs.
    data.insert(data.end(), fIcon.begin(), fIcon.end());
    XChangeProperty(fDisplay.Connection(), fXID, fDisplay.AtomFor("_NET_WM_ICON"), XA_CARDINAL,
        32, PropModeReplace, reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
}

X11Window::~X11Window()
{
    // The X window belongs to this object, so the connection must still be open here.
    XDestroyWindow(fDisplay.Connection(), fXID);
}

void X11Window::SetTitle(const std::string& title)
{
    fTitle = title;
    Display* x = fDisplay.Connection();
    for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(x, fXID, fDisplay.AtomFor(property), fDisplay.AtomFor("UTF8_STRING"), 8,
            PropModeReplace, reinterpret_cast<const unsigned char*>(fTitle.data()),
            int(fTitle.size()));
    // The older names in the form the text needs: Latin-1 as STRING, anything
    // else as compound text, which clients that know no UTF-8 still read.
    char* list[] = {fTitle.data()};
    XTextProperty name{};
    // A positive result counts characters that could not be converted, and the property is still
    // filled in; only negative results are failures.
    if (Xutf8TextListToTextProperty(x, list, 1, XStdICCTextStyle, &name) >= Success) {
        XSetWMName(x, fXID, &name);
        XSetWMIconName(x, fXID, &name);
        XFree(name.value);
    }
}

void X11Window::SetFrame(BRect frame)
{
    // Whole pixels are compared, so a plain move or a change from 99.2 to 99.7, both 100 pixels,
    // sends no new hints.
    bool resized = pixels(frame.Width()) != pixels(fFrame.Width())
        || pixels(frame.Height()) != pixels(fFrame.Height());
    fFrame = frame;
    // A window of a fixed size tells the window manager its new size first,
    // or the manager holds it at the old one.
    if (resized && (fStyle.fixedWidth || fStyle.fixedHeight))
        ApplyHints();
    XMoveResizeWindow(fDisplay.Connection(), fXID, int(std::floor(frame.left)),
        int(std::floor(frame.top)), unsigned(pixels(frame.Width())), unsigned(pixels(frame.Height())));
}

// Takes over the desktop the window is now on and returns the new workspace mask, or 0 when
// nothing changes. Desktop 3 gives the mask 8. If the window already belongs to several workspaces
// and the desktop is one of them, the wider mask is kept. Only fStyle is updated; no request goes
// back to the window manager.
uint32 X11Window::DesktopSet(unsigned long desktop)
{
    // The all-desktops value has 32 bits; a wider long may carry extra high bits that would spoil
    // the comparison below.
    desktop &= 0xffffffffUL;
    // Desktops from 32 on have no bit in the mask and are ignored, which also avoids an undefined
    // shift.
    uint32 now = desktop == 0xffffffffUL ? 0xffffffffu : desktop < 32 ? 1u << desktop : 0;
    uint32 old = fStyle.workspaces;
    if (now == 0 || now == old || (now != 0xffffffffu && old != 0xffffffffu && (old & now) != 0))
        return 0;
    fStyle.workspaces = now;
    return now;
}

void X11Window::SetStyle(const WindowStyle& style)
{
    fStyle = style;
    ApplyStyle();
    // The hints depend on the style too: fixed sides and whether the window takes focus.
    ApplyHints();
}

void X11Window::SetTransientFor(unsigned long owner)
{
    fTransientFor = owner;
    Display* x = fDisplay.Connection();
    if (owner != 0)
        XSetTransientForHint(x, fXID, owner);
    else
        XDeleteProperty(x, fXID, XA_WM_TRANSIENT_FOR);
    // The window type and the minimize function both depend on fTransientFor, so they are worked
    // out again.
    ApplyStyle();
}

void X11Window::ApplyStyle()
{
    Display* x = fDisplay.Connection();
    const WindowStyle& style = fStyle;
    bool mapped = fMapped;
    // The first match wins: an undecorated window is a popup menu even with an owner, and an owned
    // window is a dialog even when floating.
    const char* type = !style.decorated ? "_NET_WM_WINDOW_TYPE_POPUP_MENU"
        : fTransientFor != 0            ? "_NET_WM_WINDOW_TYPE_DIALOG"
        : style.floating                ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                        : "_NET_WM_WINDOW_TYPE_NORMAL";
    ::Atom typeAtom = fDisplay.AtomFor(type);
    XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&typeAtom), 1);

    ::Atom above = fDisplay.AtomFor("_NET_WM_STATE_ABOVE");
    bool floating = style.floating;
    // A shown window asks the window manager; the property itself serves a
    // window that is not shown and a desktop without a window manager.
    if (mapped)
        fDisplay.SendRootMessage(fXID, "_NET_WM_STATE", floating ? 1 : 0, long(above));
    if (floating)
        XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(&above), 1);
    else
        XDeleteProperty(x, fXID, fDisplay.AtomFor("_NET_WM_STATE"));

    // The functions the manager offers (and the buttons it draws for them),
    // in the form most managers read.
    enum : long { kFunctions = 1, kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32 };
    // Moving is on offer in every case, resizing unless both sides are fixed. A window with
    // everything gives 4 + 2 + 8 + 16 + 32 = 62; one of fixed size that can only be closed gives 4
    // + 32 = 36.
    long functions = kMove | (style.fixedWidth && style.fixedHeight ? 0 : kResize)
        | (style.minimizable && fTransientFor == 0 ? kMinimize : 0)
        | (style.zoomable ? kMaximize : 0) | (style.closable ? kClose : 0);
    // The first field says which others count; with only kFunctions set, the zeros after the
    // functions are not read as wishes.
    long motif[5] = {kFunctions, functions, 0, 0, 0};
    ::Atom motifAtom = fDisplay.AtomFor("_MOTIF_WM_HINTS");
    XChangeProperty(x, fXID, motifAtom, motifAtom, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(motif), 5);

    // The property holds one desktop or the value for all, so a mask of several workspaces is
    // reduced to its lowest: 0b1100 gives 2.
    long desktop = style.workspaces == 0xffffffff ? 0xffffffffL : 0;
    for (int32 i = 0; i < 32 && desktop == 0; i++)
        if (style.workspaces & (1u << i)) {
            desktop = i;
            // The loop condition alone would not stop at workspace 0, because desktop is then
            // still 0: mask 0b101 would end up as 2.
            break;
        }
    if (mapped)
        fDisplay.SendRootMessage(fXID, "_NET_WM_DESKTOP", desktop, 1);
    XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&desktop), 1);
}

// The limits are pixel lengths counted from first to last. They take effect only on sides the
// style does not fix.
void X11Window::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    fMinWidth = minWidth;
    fMaxWidth = maxWidth;
    fMinHeight = minHeight;
    fMaxHeight = maxHeight;
    ApplyHints();
}

void X11Window::ApplyHints()
{
    XSizeHints hints{};
    XWMHints wmHints{};
    // Static gravity: the frame names where the content goes, borders aside.
    hints.flags = PMinSize | PMaxSize | PPosition | PWinGravity;
    hints.win_gravity = StaticGravity;
    wmHints.flags = InputHint;
    // False asks the window manager not to give this window the keyboard focus.
    wmHints.input = fStyle.takesFocus ? True : False;
    hints.x = int(std::floor(fFrame.left));
    hints.y = int(std::floor(fFrame.top));
    bool fixedWidth = fStyle.fixedWidth;
    bool fixedHeight = fStyle.fixedHeight;
    // Equal minimum and maximum hold a fixed side: a frame width of 299 gives 300 for both. This
    // is why fFrame must be up to date before ApplyHints runs.
    hints.min_width = fixedWidth ? pixels(fFrame.Width()) : pixels(fMinWidth);
    hints.max_width = fixedWidth ? pixels(fFrame.Width()) : pixels(fMaxWidth);
    hints.min_height = fixedHeight ? pixels(fFrame.Height()) : pixels(fMinHeight);
    hints.max_height = fixedHeight ? pixels(fFrame.Height()) : pixels(fMaxHeight);
    XSetWMNormalHints(fDisplay.Connection(), fXID, &hints);
    XSetWMHints(fDisplay.Connection(), fXID, &wmHints);
}

void X11Window::SetVisible(bool visible)
{
    // Records the wish only; fMapped follows in Mapped and Unmapped. Recreate reads fShown to
    // decide whether to map the new X window.
    fShown = visible;
    Display* x = fDisplay.Connection();
    if (visible)
        XMapRaised(x, fXID);
    else
        XUnmapWindow(x, fXID);
}

void X11Window::SetMinimized(bool minimized)
{
    Display* x = fDisplay.Connection();
    if (minimized)
        XIconifyWindow(x, fXID, DefaultScreen(x));
    else
        XMapRaised(x, fXID);
}

void X11Window::Activate()
{
    Display* x = fDisplay.Connection();
    // Remembered so that Mapped can set the focus if the window is not on the screen yet. Setting
    // it now would be an X error, as the server focuses only viewable windows.
    fWantFocus = true;
    bool mapped = fMapped;
    XRaiseWindow(x, fXID);
    fDisplay.SendRootMessage(fXID, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
    // Without a window manager nobody answers that request; focus the window
    // directly once the server shows it.
    if (mapped)
        XSetInputFocus(x, fXID, RevertToParent, CurrentTime);
}

void X11Window::Mapped()
{
    fMapped = true;
    // The borders are read here because a window manager usually sets them as it frames a window
    // for showing.
    ReadFrameExtents();
    if (fWantFocus)
        XSetInputFocus(fDisplay.Connection(), fXID, RevertToParent, CurrentTime);
    // The grab waits until now because the server refuses one on a window that is not viewable.
    if (fStyle.grabsPointer)
        fDisplay.PointerGrabbedBy(fXID);
    // The oversized rectangle stands for the whole content, as a newly mapped window has only its
    // background.
    Repaint(BRect(0, 0, 32767, 32767));
}

void X11Window::Unmapped()
{
    fMapped = false;
    // Not tied to the grabsPointer style, which may have changed since the window was mapped.
    fDisplay.PointerReleasedBy(fXID);
}

void X11Window::Present(int32 width, int32 height, BRect area, std::vector<uint8>& pixels)
{
    // The stored image is brought up to date before it is put on the window, so later repaints
    // need no new pixels from the program. The buffer is passed on as non-const, so callers should
    // not count on its contents afterwards.
    fImage.Update(width, height, area, pixels);
    fImage.Put(fXID, area);
}

void X11Window::PutCompleted(unsigned long serial)
{
    fImage.PutCompleted(serial);
}

void X11Window::QueryPointer(BPoint* where, uint32* buttons)
{
    ::Window root, child;
    int rootX, rootY, winX = 0, winY = 0;
    unsigned int mask = 0;
    // Only the position within the window and the mask are used; the other results are there
    // because Xlib requires somewhere to write them. With the pointer on another screen the
    // position is 0, 0.
    XQueryPointer(fDisplay.Connection(), fXID, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    *where = BPoint(float(winX), float(winY));
    *buttons = X11Display::ButtonsOf(mask);
}

void X11Window::Repaint(BRect area)
{
    // Draws from the stored image, without asking the program to draw.
    fImage.Put(fXID, area);
}

} // namespace kit
