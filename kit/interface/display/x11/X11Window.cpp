#include <interface/display/x11/X11Window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <interface/display/x11/X11Display.h>
#include <interface/render/ImageSurface.h>

namespace kit {

namespace {

int32 pixels(float length)
{
    return std::max<int32>(1, int32(std::floor(length)) + 1);
}

} // namespace

X11Window::X11Window(X11Display& display, DisplayClient* client, const std::string& title,
    BRect frame, const WindowStyle& style)
    : fDisplay(display), fClient(client), fFrame(frame), fStyle(style)
{
    Display* x = fDisplay.Connection();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(x, DefaultScreen(x));
    attributes.override_redirect = style.decorated ? False : True;
    attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask
        | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask
        | PropertyChangeMask;
    fXID = XCreateWindow(x, DefaultRootWindow(x), int(std::floor(frame.left)),
        int(std::floor(frame.top)), unsigned(pixels(frame.Width())), unsigned(pixels(frame.Height())),
        0, CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
    ::Atom protocols[] = {fDisplay.AtomFor("WM_DELETE_WINDOW")};
    XSetWMProtocols(x, fXID, protocols, 1);
    SetTitle(title);
    ApplyStyle();
    ApplyHints();
}

X11Window::~X11Window()
{
    fDisplay.Unregister(fXID);
    XDestroyWindow(fDisplay.Connection(), fXID);
    XFlush(fDisplay.Connection());
    fDisplay.Wake();
}

void X11Window::SetTitle(const std::string& title)
{
    Display* x = fDisplay.Connection();
    XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_NAME"), fDisplay.AtomFor("UTF8_STRING"), 8,
        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    XStoreName(x, fXID, title.c_str());
    XFlush(x);
    fDisplay.Wake();
}

void X11Window::SetFrame(BRect frame)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fFrame = frame;
    }
    XMoveResizeWindow(fDisplay.Connection(), fXID, int(std::floor(frame.left)),
        int(std::floor(frame.top)), unsigned(pixels(frame.Width())), unsigned(pixels(frame.Height())));
    XFlush(fDisplay.Connection());
    fDisplay.Wake();
}

uint32 X11Window::DesktopSet(unsigned long desktop)
{
    desktop &= 0xffffffffUL;
    std::lock_guard<std::mutex> lock(fLock);
    uint32 now = desktop == 0xffffffffUL ? 0xffffffffu : desktop < 32 ? 1u << desktop : 0;
    uint32 old = fStyle.workspaces;
    if (now == 0 || now == old || (now != 0xffffffffu && old != 0xffffffffu && (old & now) != 0))
        return 0;
    fStyle.workspaces = now;
    return now;
}

uint32 X11Window::Workspaces()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fStyle.workspaces;
}

BRect X11Window::KnownFrame()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fFrame;
}

void X11Window::SetKnownFrame(BRect frame)
{
    std::lock_guard<std::mutex> lock(fLock);
    fFrame = frame;
}

void X11Window::SetStyle(const WindowStyle& style)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fStyle = style;
    }
    ApplyStyle();
    ApplyHints();
}

void X11Window::ApplyStyle()
{
    Display* x = fDisplay.Connection();
    WindowStyle style;
    bool mapped;
    {
        std::lock_guard<std::mutex> lock(fLock);
        style = fStyle;
        mapped = fMapped;
    }
    const char* type = !style.decorated ? "_NET_WM_WINDOW_TYPE_POPUP_MENU"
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

    long desktop = style.workspaces == 0xffffffff ? 0xffffffffL : 0;
    for (int32 i = 0; i < 32 && desktop == 0; i++)
        if (style.workspaces & (1u << i)) {
            desktop = i;
            break;
        }
    if (mapped)
        fDisplay.SendRootMessage(fXID, "_NET_WM_DESKTOP", desktop, 1);
    XChangeProperty(x, fXID, fDisplay.AtomFor("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&desktop), 1);
    XFlush(x);
    fDisplay.Wake();
}

void X11Window::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        fMinWidth = minWidth;
        fMaxWidth = maxWidth;
        fMinHeight = minHeight;
        fMaxHeight = maxHeight;
    }
    ApplyHints();
}

void X11Window::ApplyHints()
{
    XSizeHints hints{};
    XWMHints wmHints{};
    {
        std::lock_guard<std::mutex> lock(fLock);
        // Static gravity: the frame names where the content goes, borders aside.
        hints.flags = PMinSize | PMaxSize | PPosition | PWinGravity;
        hints.win_gravity = StaticGravity;
        wmHints.flags = InputHint;
        wmHints.input = fStyle.takesFocus ? True : False;
        hints.x = int(std::floor(fFrame.left));
        hints.y = int(std::floor(fFrame.top));
        bool fixedWidth = fStyle.fixedWidth;
        bool fixedHeight = fStyle.fixedHeight;
        hints.min_width = fixedWidth ? pixels(fFrame.Width()) : pixels(fMinWidth);
        hints.max_width = fixedWidth ? pixels(fFrame.Width()) : pixels(fMaxWidth);
        hints.min_height = fixedHeight ? pixels(fFrame.Height()) : pixels(fMinHeight);
        hints.max_height = fixedHeight ? pixels(fFrame.Height()) : pixels(fMaxHeight);
    }
    XSetWMNormalHints(fDisplay.Connection(), fXID, &hints);
    XSetWMHints(fDisplay.Connection(), fXID, &wmHints);
    XFlush(fDisplay.Connection());
    fDisplay.Wake();
}

void X11Window::SetVisible(bool visible)
{
    Display* x = fDisplay.Connection();
    if (visible)
        XMapRaised(x, fXID);
    else
        XUnmapWindow(x, fXID);
    XFlush(x);
    fDisplay.Wake();
}

void X11Window::SetMinimized(bool minimized)
{
    Display* x = fDisplay.Connection();
    if (minimized)
        XIconifyWindow(x, fXID, DefaultScreen(x));
    else
        XMapRaised(x, fXID);
    XFlush(x);
    fDisplay.Wake();
}

void X11Window::Activate()
{
    Display* x = fDisplay.Connection();
    bool mapped;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fWantFocus = true;
        mapped = fMapped;
    }
    XRaiseWindow(x, fXID);
    fDisplay.SendRootMessage(fXID, "_NET_ACTIVE_WINDOW", 1, CurrentTime);
    // Without a window manager nobody answers that request; focus the window
    // directly once the server shows it.
    if (mapped)
        XSetInputFocus(x, fXID, RevertToParent, CurrentTime);
    XFlush(x);
    fDisplay.Wake();
}

void X11Window::Mapped()
{
    bool focus;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fMapped = true;
        focus = fWantFocus;
    }
    if (focus)
        XSetInputFocus(fDisplay.Connection(), fXID, RevertToParent, CurrentTime);
    Repaint(BRect(0, 0, 32767, 32767));
}

void X11Window::Unmapped()
{
    std::lock_guard<std::mutex> lock(fLock);
    fMapped = false;
}

void X11Window::Present(const ImageSurface& image, BRect dirty)
{
    Display* x = fDisplay.Connection();
    XLockDisplay(x);
    {
        std::lock_guard<std::mutex> lock(fLock);
        fPixelWidth = image.Width();
        fPixelHeight = image.Height();
        size_t rowBytes = size_t(fPixelWidth) * 4;
        fPixels.resize(rowBytes * size_t(fPixelHeight));
        const uint8* from = image.Data();
        for (int32 y = 0; y < fPixelHeight; y++)
            std::memcpy(fPixels.data() + y * rowBytes, from + y * image.Stride(), rowBytes);
        PutImage(dirty);
    }
    XFlush(x);
    fDisplay.Wake();
    XUnlockDisplay(x);
}

void X11Window::Repaint(BRect area)
{
    std::lock_guard<std::mutex> lock(fLock);
    PutImage(area);
    XFlush(fDisplay.Connection());
    fDisplay.Wake();
}

void X11Window::PutImage(BRect area)
{
    if (fPixels.empty())
        return;
    Display* x = fDisplay.Connection();
    int screen = DefaultScreen(x);
    if (DefaultDepth(x, screen) < 24)
        return;
    int32 left = std::clamp<int32>(int32(area.left), 0, fPixelWidth - 1);
    int32 top = std::clamp<int32>(int32(area.top), 0, fPixelHeight - 1);
    int32 right = std::clamp<int32>(int32(area.right), 0, fPixelWidth - 1);
    int32 bottom = std::clamp<int32>(int32(area.bottom), 0, fPixelHeight - 1);
    XImage* image = XCreateImage(x, DefaultVisual(x, screen), unsigned(DefaultDepth(x, screen)),
        ZPixmap, 0, reinterpret_cast<char*>(fPixels.data()), unsigned(fPixelWidth),
        unsigned(fPixelHeight), 32, fPixelWidth * 4);
    if (image == nullptr)
        return;
    image->byte_order = LSBFirst;
    GC gc = DefaultGC(x, screen);
    XPutImage(x, fXID, gc, image, left, top, left, top, unsigned(right - left + 1),
        unsigned(bottom - top + 1));
    // The pixels belong to this window, not to the image.
    image->data = nullptr;
    XDestroyImage(image);
}

void X11Window::GetPointer(BPoint* where, uint32* buttons)
{
    Display* x = fDisplay.Connection();
    ::Window root, child;
    int rootX, rootY, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(x, fXID, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    fDisplay.Wake();
    if (where != nullptr)
        *where = BPoint(float(winX), float(winY));
    if (buttons != nullptr)
        *buttons = ((mask & Button1Mask) ? 1u : 0u) | ((mask & Button3Mask) ? 2u : 0u)
            | ((mask & Button2Mask) ? 4u : 0u);
}

} // namespace kit
