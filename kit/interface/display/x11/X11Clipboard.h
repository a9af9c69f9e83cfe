#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <app/private/ClipboardStore.h>

typedef struct _XDisplay Display;
union _XEvent;

namespace kit {

// The CLIPBOARD selection of the X server as the system clipboard, and the
// PRIMARY selection for the text selected last: text that
// is committed here is offered to other programs as UTF8_STRING, and text that
// another program holds is fetched from it (UTF8_STRING, else STRING). It
// lives on the thread that owns the connection: RunOnDisplay hands work to
// that thread and waits for it, and Handle is given that thread's events.
class X11Clipboard : public SystemClipboard {
public:
    using RunOnDisplay = std::function<bool(std::function<void()>)>;

    // On the display's thread.
    // run waits for the work; post hands it over and returns.
    X11Clipboard(Display* display, RunOnDisplay run, std::function<void(std::function<void()>)> post);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // On the display's thread: true when the event was about the clipboard.
    bool Handle(_XEvent& event);

    // From any thread but the display's.
    Holder ReadText(std::string* text) override;
    void WriteText(const std::string& text) override;
    void OfferSelection(const std::string& text) override;

private:
    void Request(unsigned long target);
    void Answer(_XEvent& event);
    void Arrived(_XEvent& event);
    void Finish(Holder holder, std::string text);
    unsigned long AtomNamed(const char* name) const;

    Display* fDisplay;
    RunOnDisplay fRun;
    std::function<void(std::function<void()>)> fPost;
    unsigned long fWindow = 0;
    // On the display's thread: the text this process offers while it owns the selection.
    std::string fOffered;
    // Likewise for the primary selection.
    std::string fSelected;
    bool fOwnsPrimary = false;

    // A fetch in progress, between a reader's thread and the display's.
    std::mutex fLock;
    std::condition_variable fDone;
    bool fFetching = false;
    bool fFetched = false;
    unsigned long fTarget = 0;
    Holder fHolder = Holder::OtherWithoutText;
    std::string fText;
};

} // namespace kit
