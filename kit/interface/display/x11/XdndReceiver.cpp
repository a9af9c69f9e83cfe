/*
 * Runs the receiving side of a drag as a state machine fed by X events. Enter notes the source and
 * picks a type, Position answers each move, DropNow asks for the data, and a later SelectionNotify
 * brings it to DataArrived. The drag under way lives in fSource, fTarget and fType; an fSource of
 * 0 means there is none, and messages from any other source are ignored. Finish answers the source
 * before Reset clears that state for the next drag.
 */
#include <interface/display/x11/XdndReceiver.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <support/OS.h>

namespace kit {

namespace {

constexpr long kVersion = 5;

// What this side takes, best first.
const char* const kTypes[] = {"text/uri-list", "text/plain;charset=utf-8", "UTF8_STRING"};

} // namespace

XdndReceiver::XdndReceiver(Display* display) : fDisplay(display) {}

unsigned long XdndReceiver::AtomFor(const char* name) const
{
    // False has the server create an atom it does not know yet, so a name gets a real atom rather
    // than None.
    return XInternAtom(fDisplay, name, False);
}

void XdndReceiver::MakeAware(unsigned long xid)
{
    // Xlib reads format 32 data as an array of long, even where a long has 64 bits, so the version
    // must be a long.
    long version = kVersion;
    XChangeProperty(fDisplay, xid, AtomFor("XdndAware"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&version), 1);
}

bool XdndReceiver::Handle(XEvent& event, Drop* drop, bool* dropped)
{
    *dropped = false;
    if (event.type == SelectionNotify) {
        if (event.xselection.selection != AtomFor("XdndSelection"))
            return false;
        *dropped = DataArrived(event, drop);
        // The event counts as handled even when its data was refused; only *dropped says whether
        // *drop was filled.
        return true;
    }
    if (event.type != ClientMessage)
        return false;
    ::Atom type = event.xclient.message_type;
    if (type == AtomFor("XdndEnter"))
        Enter(event);
    else if (type == AtomFor("XdndPosition"))
        Position(event);
    else if (type == AtomFor("XdndDrop"))
        DropNow(event);
    else if (type == AtomFor("XdndLeave"))
        Reset();
    else
        return false;
    return true;
}

void XdndReceiver::Enter(XEvent& event)
{
    // A source may vanish without a leave or a drop. Its fType would then stay, since the choice
    // below is made only while fType is 0.
    Reset();
    fSource = static_cast<unsigned long>(event.xclient.data.l[0]);
    fTarget = event.xclient.window;
    if (event.xclient.data.l[1] & 1) {
        // More than three types: the source lists them on its window.
        ::Atom actual;
        // At most 64 types are read. Format 32 items come back as longs, so count is also the
        // number of longs to copy.
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(fDisplay, fSource, AtomFor("XdndTypeList"), 0, 64, False, XA_ATOM,
                &actual, &format, &count, &after, &data) == Success && data != nullptr && format == 32)
            fOffered.assign(reinterpret_cast<unsigned long*>(data),
                reinterpret_cast<unsigned long*>(data) + count);
        if (data != nullptr)
            XFree(data);
    } else {
        for (int i = 2; i < 5; i++)
            if (event.xclient.data.l[i] != 0)
                fOffered.push_back(static_cast<unsigned long>(event.xclient.data.l[i]));
    }
    // The outer loop follows kTypes, so our order beats the source's: an offer of UTF8_STRING,
    // then text/uri-list, picks text/uri-list. Without a match fType stays 0 and the drag is
    // refused.
    for (const char* wanted : kTypes)
        for (unsigned long offered : fOffered)
            if (fType == 0 && offered == AtomFor(wanted))
                fType = offered;
}

void XdndReceiver::Position(XEvent& event)
{
    // The test for 0 matters when no drag is under way: a message naming window 0 would otherwise
    // match.
    if (static_cast<unsigned long>(event.xclient.data.l[0]) != fSource || fSource == 0)
        return;
    // Both root coordinates share one long, x in the upper 16 bits: 0x012C00C8 is x 300, y 200.
    fScreenX = int((event.xclient.data.l[2] >> 16) & 0xffff);
    fScreenY = int(event.xclient.data.l[2] & 0xffff);
    // In the status flags, 1 means the drop would be taken and 2 asks for further moves, so 3
    // accepts and 2 refuses while still following the pointer.
    bool accept = fType != 0;
    // Accepted anywhere in the window, so the source sends every move.
    SendToSource("XdndStatus", accept ? 3 : 2, 0, 0, accept ? long(AtomFor("XdndActionCopy")) : 0);
}

void XdndReceiver::DropNow(XEvent& event)
{
    if (static_cast<unsigned long>(event.xclient.data.l[0]) != fSource || fSource == 0)
        return;
    if (fType == 0) {
        // The source still waits for an answer to its drop, so the refusal is sent at once.
        Finish(false);
        return;
    }
    // This only asks for the data. The source stores it in a property on fTarget and the server's
    // event follows later, so the drag's state must outlast this call.
    XConvertSelection(fDisplay, AtomFor("XdndSelection"), fType, AtomFor("KIT_XDND_DATA"), fTarget,
        static_cast<Time>(event.xclient.data.l[2]));
}

bool XdndReceiver::DataArrived(XEvent& event, Drop* drop)
{
    if (fSource == 0 || event.xselection.requestor != fTarget)
        return false;
    bool taken = false;
    if (event.xselection.property != None) {
        ::Atom actual;
        int format;
        // The length limit counts four-byte units, so 1 << 24 is 64 MiB; a longer property leaves
        // after above 0 and is refused.
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Whole drops only: data sent in pieces (INCR) is refused.
        if (XGetWindowProperty(fDisplay, fTarget, event.xselection.property, 0, 1 << 24, True,
                AnyPropertyType, &actual, &format, &count, &after, &data) == Success
            && data != nullptr && format == 8 && after == 0 && actual != AtomFor("INCR")) {
            drop->window = fTarget;
            drop->event.kind = fType == AtomFor("text/uri-list") ? DisplayEvent::Kind::FilesDropped
                                                               : DisplayEvent::Kind::TextDropped;
            drop->event.when = system_time();
            drop->event.bytes.assign(reinterpret_cast<char*>(data), count);
            drop->event.screenWhere = BPoint(float(fScreenX), float(fScreenY));
            taken = true;
        }
        if (data != nullptr)
            XFree(data);
    }
    // Comes after *drop is filled, because it clears fTarget and fType.
    Finish(taken);
    return taken;
}

void XdndReceiver::SendToSource(const char* type, long d1, long d2, long d3, long d4)
{
    XEvent reply{};
    reply.xclient.type = ClientMessage;
    reply.xclient.display = fDisplay;
    reply.xclient.window = fSource;
    reply.xclient.message_type = AtomFor(type);
    reply.xclient.format = 32;
    reply.xclient.data.l[0] = long(fTarget);
    reply.xclient.data.l[1] = d1;
    reply.xclient.data.l[2] = d2;
    reply.xclient.data.l[3] = d3;
    reply.xclient.data.l[4] = d4;
    XSendEvent(fDisplay, fSource, False, NoEventMask, &reply);
    // Without the flush the reply could sit in the output buffer while the source waits for it.
    XFlush(fDisplay);
}

void XdndReceiver::Finish(bool accepted)
{
    SendToSource("XdndFinished", accepted ? 1 : 0, accepted ? long(AtomFor("XdndActionCopy")) : 0, 0, 0);
    Reset();
}

void XdndReceiver::Reset()
{
    fSource = fTarget = fType = 0;
    fOffered.clear();
}

} // namespace kit
