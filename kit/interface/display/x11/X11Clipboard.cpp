/*
 * Carries text between the system clipboard and the X server's selections, in both directions. A
 * paste passes its request to the display's thread and sleeps on fDone until the holder's answer
 * has come through Handle and Arrived to Finish, or the wait runs out. For the other direction,
 * WriteText and OfferSelection keep the text here and claim a selection, and Answer hands it out
 * when another client asks. The offered texts are touched on the display's thread alone and need
 * no lock; fLock guards the state of a fetch, which two threads share.
 */
#include <interface/display/x11/X11Clipboard.h>

#include <chrono>
#include <vector>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kit {

namespace {

// How long a paste waits for the program that holds the clipboard.
constexpr auto kFetchTimeout = std::chrono::seconds(2);
constexpr const char* kProperty = "KIT_CLIPBOARD";

// A Latin-1 byte is its own code point, so two UTF-8 bytes are enough for the upper half: 0xe9
// becomes 0xc3 0xa9.
std::string utf8_from_latin1(const std::string& latin1)
{
    std::string utf8;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xc0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}

} // namespace

X11Clipboard::X11Clipboard(Display* display, RunOnDisplay run,
    std::function<void(std::function<void()>)> post)
    : fDisplay(display), fRun(std::move(run)), fPost(std::move(post))
{
    // Never mapped: it exists to own the selections and to receive the property a fetch is
    // answered in.
    fWindow = XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(fDisplay, fWindow, PropertyChangeMask);
    clipboard_store::SetSystemClipboard(this);
}

X11Clipboard::~X11Clipboard()
{
    clipboard_store::SetSystemClipboard(nullptr);
    XDestroyWindow(fDisplay, fWindow);
}

unsigned long X11Clipboard::AtomNamed(const char* name) const
{
    return XInternAtom(fDisplay, name, False);
}

SystemClipboard::Holder X11Clipboard::ReadText(std::string* text)
{
    {
        // Set before the request goes out, because Finish drops an answer while fFetching is
        // false. The lock must be released before fRun: Request and Finish take it on the
        // display's thread while this one waits.
        std::lock_guard<std::mutex> lock(fLock);
        fFetching = true;
        fFetched = false;
    }
    bool ours = false;
    bool ran = fRun([&] {
        ::Window owner = XGetSelectionOwner(fDisplay, AtomNamed("CLIPBOARD"));
        ours = owner == fWindow;
        if (ours)
            return;
        if (owner == None)
            Finish(Holder::OtherWithoutText, {});
        else
            Request(AtomNamed("UTF8_STRING"));
    });
    std::unique_lock<std::mutex> lock(fLock);
    // A queue that closed before the work ran also counts as Us; in both cases the caller's text
    // is left untouched.
    if (!ran || ours) {
        fFetching = false;
        return Holder::Us;
    }
    // The predicate also covers an answer that came before this wait began, as when the selection
    // has no owner and Finish already ran inside fRun.
    bool answered = fDone.wait_for(lock, kFetchTimeout, [this] { return fFetched; });
    fFetching = false;
    if (!answered)
        return Holder::OtherWithoutText;
    *text = std::move(fText);
    return fHolder;
}

void X11Clipboard::WriteText(const std::string& text)
{
    fRun([this, text] {
        fOffered = text;
        XSetSelectionOwner(fDisplay, AtomNamed("CLIPBOARD"), fWindow, CurrentTime);
    });
}

// Called as the user selects, so it hands the text over without waiting.
void X11Clipboard::OfferSelection(const std::string& text)
{
    fPost([this, text] {
        fSelected = text;
        // Later selections just replace the text; the claim is repeated only after a
        // SelectionClear has reset fOwnsPrimary.
        if (!fOwnsPrimary) {
            XSetSelectionOwner(fDisplay, XA_PRIMARY, fWindow, CurrentTime);
            fOwnsPrimary = true;
        }
    });
}

void X11Clipboard::Request(unsigned long target)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        // Arrived reads this to know which form was refused, so it falls back from UTF8_STRING to
        // STRING once and then gives up.
        fTarget = target;
    }
    XDeleteProperty(fDisplay, fWindow, AtomNamed(kProperty));
    XConvertSelection(fDisplay, AtomNamed("CLIPBOARD"), target, AtomNamed(kProperty), fWindow, CurrentTime);
}

void X11Clipboard::Finish(Holder holder, std::string text)
{
    std::lock_guard<std::mutex> lock(fLock);
    // The reader has timed out or left, so a late answer is dropped.
    if (!fFetching)
        return;
    fHolder = holder;
    fText = std::move(text);
    fFetched = true;
    fDone.notify_all();
}

bool X11Clipboard::Handle(XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != fWindow)
            return false;
        Answer(event);
        return true;
    case SelectionNotify:
        if (event.xselection.requestor != fWindow)
            return false;
        Arrived(event);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != fWindow)
            return false;
        if (event.xselectionclear.selection == XA_PRIMARY) {
            fSelected.clear();
            fOwnsPrimary = false;
        } else {
            fOffered.clear();
        }
        return true;
    default:
        return false;
    }
}

void X11Clipboard::Answer(XEvent& event)
{
    const XSelectionRequestEvent& request = event.xselectionrequest;
    const std::string& offered = request.selection == XA_PRIMARY ? fSelected : fOffered;
    // Clients that predate the property field want the answer under the target's name.
    ::Atom property = request.property != None ? request.property : request.target;
    ::Atom utf8 = AtomNamed("UTF8_STRING"), plain = AtomNamed("text/plain;charset=utf-8");
    // Both limits count units of four bytes, and the extended one is 0 when the server lacks big
    // requests. The 256 bytes taken off leave room for the request's own fields: 65535 units allow
    // texts below 261884 bytes.
    long largest = XExtendedMaxRequestSize(fDisplay) > 0 ? XExtendedMaxRequestSize(fDisplay)
                                                         : XMaxRequestSize(fDisplay);
    if (request.target == AtomNamed("TARGETS")) {
        ::Atom targets[] = {AtomNamed("TARGETS"), utf8, plain};
        XChangeProperty(fDisplay, request.requestor, property, XA_ATOM, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(targets), 3);
    } else if ((request.target == utf8 || request.target == plain)
        && long(offered.size()) < largest * 4 - 256) {
        XChangeProperty(fDisplay, request.requestor, property, request.target, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
    } else {
        // Other forms (and texts too large to hand over in one piece) are refused.
        property = None;
    }
    // Sent for a refusal too: property None tells the requestor that nothing will come.
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(fDisplay, request.requestor, False, NoEventMask, &reply);
}

void X11Clipboard::Arrived(XEvent& event)
{
    unsigned long target;
    {
        std::lock_guard<std::mutex> lock(fLock);
        target = fTarget;
    }
    if (event.xselection.property == None) {
        // The holder has no UTF-8 text; it may still have Latin-1 text.
        if (target == AtomNamed("UTF8_STRING"))
            Request(XA_STRING);
        else
            Finish(Holder::OtherWithoutText, {});
        return;
    }
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // The length is in four-byte units, so up to 64 MiB is read at once; True deletes the property
    // once it has been read to its end.
    int status = XGetWindowProperty(fDisplay, fWindow, event.xselection.property, 0, 1L << 24,
        True, AnyPropertyType, &type, &format, &count, &left, &data);
    std::string text;
    bool isText = status == Success && format == 8 && (type == AtomNamed("UTF8_STRING") || type == XA_STRING
                                                          || type == AtomNamed("text/plain;charset=utf-8"));
    if (isText)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data != nullptr)
        XFree(data);
    // Goes by the type the holder stored, not the target asked for.
    if (isText && type == XA_STRING)
        text = utf8_from_latin1(text);
    Finish(isText ? Holder::OtherWithText : Holder::OtherWithoutText, std::move(text));
}

} // namespace kit
