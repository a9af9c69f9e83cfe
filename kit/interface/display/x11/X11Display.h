#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <interface/display/ClickCounter.h>
#include <interface/display/DisplayBackend.h>
#include <interface/display/ServerClock.h>
#include <interface/display/x11/RequestQueue.h>

typedef struct _XDisplay Display;
union _XEvent;

namespace kit {

class X11Clipboard;
class X11InputMethod;
class X11Window;
class XdndReceiver;

// The X11 display: one connection for the process and one thread that owns it.
// That thread turns the server's events into display events for the windows and
// carries out what other threads ask for (new windows, images, titles, frames,
// queries); no other thread makes an Xlib call on the connection. It waits with
// one poll on the connection and its wake descriptor together.
class X11Display : public DisplayBackend {
public:
    // Null when no X server answers.
    static std::unique_ptr<X11Display> Open();
    ~X11Display() override;

    const char* Name() const override { return "x11"; }
    float Scale() const override { return fScale; }
    BRect ScreenFrame() override { return ToUnits(fScreen); }
    int32 CountWorkspaces() override;
    int32 CurrentWorkspace() override;
    void ActivateWorkspace(int32 workspace) override;
    uint32 Modifiers() override;
    std::unique_ptr<NativeWindow> CreateWindow(DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style) override;
    bool IsConnected() override { return !fLost; }

    // From any thread: work on a window, on the display's thread; nothing when
    // the window is gone. CallOn waits for it and answers whether it ran.
    void PostTo(unsigned long xid, std::function<void(X11Window&)> work);
    bool CallOn(unsigned long xid, const std::function<void(X11Window&)>& work);
    // No report reaches the window's client once this returns; the X window
    // itself goes on the display's thread.
    void DestroyWindow(unsigned long xid);

    // On the display's thread only.
    Display* Connection() const { return fDisplay; }
    bool SharesMemory() const { return fSharesMemory; }
    unsigned long AtomFor(const char* name);
    // Sends a window-manager request about a window (an EWMH client message).
    void SendRootMessage(unsigned long xid, const char* type, long d0, long d1 = 0, long d2 = 0);
    long Cardinal(unsigned long xid, const char* property, long fallback);
    // A menu window shows or goes: the pointer is grabbed for the menu shown
    // last, so that presses outside the program's windows reach it, and moves
    // back to the one before as that goes (the server ends a grab whose window
    // is hidden).
    void PointerGrabbedBy(unsigned long xid);
    void PointerReleasedBy(unsigned long xid);

    static uint32 ButtonsOf(unsigned int state);

    // Between the kit's units and the server's pixels.
    BRect ToPixels(BRect units) const;
    BRect ToUnits(BRect pixels) const;
    BPoint ToPixels(BPoint units) const { return BPoint(units.x * fScale, units.y * fScale); }
    BPoint ToUnits(BPoint pixels) const { return BPoint(pixels.x / fScale, pixels.y / fScale); }

private:
    explicit X11Display(Display* display);
    void EventLoop();
    void Deliver(unsigned long xid, const DisplayEvent& event);
    X11Window* Find(unsigned long id);
    // The window an event of the server names, by the X window it came from.
    X11Window* FindShowing(unsigned long xid);
    void HandleDestroyed(X11Window& window);
    long RootCardinal(const char* property, long fallback);
    void Handle(_XEvent& event);
    void HandleKey(X11Window& window, _XEvent& event);
    void HandleButton(X11Window& window, _XEvent& event);
    void HandleConfigure(X11Window& window, _XEvent& event);
    void HandleWorkspaceChange();
    void TryGrab(unsigned long xid);
    void RetryGrab();
    int GrabRetryTimeout() const;

    static int IOErrorHandler(Display* display);
    static void IgnoreBrokenConnectionSignal();
    static void ConnectionLost(Display* display, void* self);

    Display* fDisplay;
    BRect fScreen;
    float fScale = 1;
    bool fSharesMemory = false;
    // The type of the server's report that it has read shared pixels.
    int fPutCompletion = -1;
    RequestQueue fRequests;
    std::unique_ptr<X11Clipboard> fClipboard;
    std::unique_ptr<X11InputMethod> fInput;
    std::unique_ptr<XdndReceiver> fDrops;
    std::atomic<bool> fQuitting{false};
    std::atomic<bool> fLost{false};
    // The modifiers the last key event showed, for when the server cannot be asked.
    std::atomic<uint32> fHeld{0};
    // The loop's thread runs detached: it ends on its own when the server goes.
    std::mutex fEndLock;
    std::condition_variable fEndSignal;
    bool fLoopEnded = false;
    // Clients are looked up and called under fClientLock, so that a window that
    // goes hears nothing after DestroyWindow.
    std::mutex fClientLock;
    std::map<unsigned long, DisplayClient*> fClients;
    // On the display's thread only.
    std::map<unsigned long, std::unique_ptr<X11Window>> fWindows;
    // The X windows made in place of destroyed ones, to the windows' ids.
    std::map<unsigned long, unsigned long> fReplacements;
    std::map<std::string, unsigned long> fAtoms;
    // The shown windows that grab the pointer, the one holding it last.
    std::vector<unsigned long> fGrabbers;
    // The grabbing window whose grab the server refused, to be asked again; 0 for none.
    unsigned long fGrabRetry = 0;
    bigtime_t fGrabRetryAt = 0;
    bigtime_t fGrabGivenUpAt = 0;
    ClickCounter fClicks;
    // On the display's thread: the moments of the keys' presses.
    ServerClock fKeyClock;
    int32 fWorkspace = 0;
};

} // namespace kit
