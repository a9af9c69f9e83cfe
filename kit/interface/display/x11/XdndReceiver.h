#pragma once

#include <string>
#include <vector>
#include <interface/display/DisplayEvent.h>

typedef struct _XDisplay Display;
union _XEvent;

namespace kit {

// Takes drops from other programs through the XDND protocol (version 5):
// files offered as text/uri-list, text as UTF-8. Every window says it accepts
// them; the source learns at each move whether the window would take its
// offer, and after the drop whether it was taken. On the display's thread only.
class XdndReceiver {
public:
    explicit XdndReceiver(Display* display);

    void MakeAware(unsigned long xid);

    // A drop that arrived, for the window it fell on.
    struct Drop {
        unsigned long window = 0;
        DisplayEvent event;
    };
    // Handles the protocol's messages and the dropped data; true when the event
    // was one of them. A finished drop is put into *drop.
    bool Handle(_XEvent& event, Drop* drop, bool* dropped);

private:
    unsigned long AtomFor(const char* name) const;
    void Enter(_XEvent& event);
    void Position(_XEvent& event);
    void DropNow(_XEvent& event);
    bool DataArrived(_XEvent& event, Drop* drop);
    void SendToSource(const char* type, long d1, long d2, long d3, long d4);
    void Finish(bool accepted);
    void Reset();

    Display* fDisplay;
    // The drag under way: who offers it, to which of our windows, in which type.
    unsigned long fSource = 0;
    unsigned long fTarget = 0;
    unsigned long fType = 0;
    std::vector<unsigned long> fOffered;
    int fScreenX = 0, fScreenY = 0;
};

} // namespace kit
