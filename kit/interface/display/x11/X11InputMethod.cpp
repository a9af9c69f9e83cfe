/*
 * Opens one input method for the display and keeps an input context for each attached window,
 * keyed by window id in fContexts. The constructor settles the method and style; if either is
 * lacking, Attach creates no context, and Focus, Detach and Committed then find none and do
 * nothing. An event goes through Filter first, and a key press that it does not take can then be
 * given to Committed for its text.
 */
#include <interface/display/x11/X11InputMethod.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

namespace kit {

namespace {

XIM open_method(Display* display)
{
    XSetLocaleModifiers("");
    if (XIM method = XOpenIM(display, nullptr, nullptr, nullptr))
        return method;
    // The method XMODIFIERS names is not running: Xlib's own still composes.
    XSetLocaleModifiers("@im=none");
    return XOpenIM(display, nullptr, nullptr, nullptr);
}

// Root style first: it needs nothing from the window. Over the spot next.
unsigned long choose_style(XIM method)
{
    XIMStyles* styles = nullptr;
    // XGetIMValues returns null on success, otherwise the name of the first argument that failed.
    // A result of 0 from this function means no usable style.
    if (XGetIMValues(method, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr)
        return 0;
    const unsigned long kRoot = XIMPreeditNothing | XIMStatusNothing;
    const unsigned long kOverTheSpot = XIMPreeditPosition | XIMStatusNothing;
    unsigned long chosen = 0;
    // Root wins wherever it stands in the list: it replaces an over-the-spot choice made earlier,
    // and the test for 0 keeps a later over-the-spot entry from replacing it.
    for (unsigned short i = 0; i < styles->count_styles; i++) {
        unsigned long style = styles->supported_styles[i];
        if (style == kRoot)
            chosen = kRoot;
        else if (style == kOverTheSpot && chosen == 0)
            chosen = kOverTheSpot;
    }
    XFree(styles);
    return chosen;
}

} // namespace

X11InputMethod::X11InputMethod(Display* display) : fDisplay(display)
{
    fMethod = open_method(fDisplay);
    if (fMethod != nullptr)
        fStyle = choose_style(fMethod);
}

X11InputMethod::~X11InputMethod()
{
    // The contexts belong to the method, so they go before it is closed.
    for (auto& [window, context] : fContexts)
        XDestroyIC(context);
    if (fMethod != nullptr)
        XCloseIM(fMethod);
}

void X11InputMethod::Attach(unsigned long window)
{
    if (fMethod == nullptr || fStyle == 0)
        return;
    XIC context = nullptr;
    if (fStyle & XIMPreeditPosition) {
        // The over-the-spot style needs a spot location when the context is created; this one is
        // the window's origin.
        XPoint spot{0, 0};
        XVaNestedList preedit = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
        context = XCreateIC(fMethod, XNInputStyle, fStyle, XNClientWindow, window, XNFocusWindow,
            window, XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
    } else {
        context = XCreateIC(fMethod, XNInputStyle, fStyle, XNClientWindow, window, XNFocusWindow,
            window, nullptr);
    }
    if (context == nullptr)
        return;
    // The method may want events the window does not yet ask for.
    long wanted = 0;
    XGetICValues(context, XNFilterEvents, &wanted, nullptr);
    XWindowAttributes attributes;
    // XSelectInput replaces this connection's whole mask for the window, so the method's events
    // are added to the current mask. Passing wanted alone would stop the exposures, pointer events
    // and the rest.
    if (XGetWindowAttributes(fDisplay, window, &attributes))
        XSelectInput(fDisplay, window, attributes.your_event_mask | wanted);
    fContexts[window] = context;
}

void X11InputMethod::Detach(unsigned long window)
{
    auto found = fContexts.find(window);
    if (found == fContexts.end())
        return;
    XDestroyIC(found->second);
    fContexts.erase(found);
}

void X11InputMethod::Focus(unsigned long window, bool focused)
{
    auto found = fContexts.find(window);
    if (found == fContexts.end())
        return;
    if (focused)
        XSetICFocus(found->second);
    else
        XUnsetICFocus(found->second);
}

bool X11InputMethod::Filter(XEvent& event)
{
    // Events other than keys belong here too, since an input method server may talk to Xlib
    // through client messages. None makes Xlib use the window named in the event.
    return fMethod != nullptr && XFilterEvent(&event, None);
}

bool X11InputMethod::Committed(XEvent& keyPress, std::string* text)
{
    XKeyEvent& key = keyPress.xkey;
    auto found = fContexts.find(key.window);
    // Xutf8LookupString is defined for key presses only, so a release is turned away here. The
    // caller's text stays untouched whenever the answer is false.
    if (found == fContexts.end() || key.type != KeyPress)
        return false;
    std::vector<char> buffer(64);
    KeySym sym = NoSymbol;
    Status status = 0;
    int length = Xutf8LookupString(found->second, &key, buffer.data(), int(buffer.size()), &sym, &status);
    // On overflow the returned length is the size needed and the text is still there to fetch. A
    // commit of 90 bytes does not fit in 64, so the buffer grows to 91 and the same event is
    // looked up again.
    if (status == XBufferOverflow) {
        buffer.resize(size_t(length) + 1);
        length = Xutf8LookupString(found->second, &key, buffer.data(), int(buffer.size()), &sym, &status);
    }
    // The other statuses carry no text, at most a key symbol. The bytes are not null-terminated,
    // so the length must go along with them.
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0)
        return false;
    text->assign(buffer.data(), size_t(length));
    return true;
}

} // namespace kit
