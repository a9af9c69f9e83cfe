#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <interface/display/ClickCounter.h>
#include <interface/display/DisplayBackend.h>

typedef struct _XDisplay Display;
union _XEvent;

namespace kit {

class X11Window;

// The X11 display: one connection for the process, real top-level windows, and a
// thread that turns the server's events into display events for the windows.
class X11Display : public DisplayBackend {
public:
    // Null when no X server answers.
    static std::unique_ptr<X11Display> Open();
    ~X11Display() override;

    const char* Name() const override { return "x11"; }
    BRect ScreenFrame() override;
    int32 CountWorkspaces() override;
    int32 CurrentWorkspace() override;
    void ActivateWorkspace(int32 workspace) override;
    uint32 Modifiers() override;
    std::unique_ptr<NativeWindow> CreateWindow(DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style) override;

    Display* Connection() const { return fDisplay; }
    unsigned long AtomFor(const char* name);
    void Unregister(unsigned long xid);
    // Sends a window-manager request about a window (an EWMH client message).
    void SendRootMessage(unsigned long xid, const char* type, long d0, long d1 = 0, long d2 = 0);
    long RootCardinal(const char* property, long fallback);
    long Cardinal(unsigned long xid, const char* property, long fallback);
    // Makes the event thread look at events that another thread's X call may
    // have read off the connection already.
    void Wake();

private:
    explicit X11Display(Display* display);
    void EventLoop();
    void Handle(_XEvent& event);
    void HandleKey(X11Window* window, _XEvent& event);
    void HandleButton(X11Window* window, _XEvent& event);
    void HandleWorkspaceChange();

    static int IOErrorHandler(Display* display);
    static void ConnectionLost(Display* display, void* self);

    Display* fDisplay;
    int fWake[2] = {-1, -1};
    std::atomic<bool> fQuitting{false};
    std::atomic<bool> fLost{false};
    std::atomic<uint32> fHeld{0};
    std::mutex fLock;
    std::map<unsigned long, X11Window*> fWindows;
    // Atoms have a lock of their own: the event thread looks them up while it
    // holds fLock.
    std::mutex fAtomLock;
    std::map<std::string, unsigned long> fAtoms;
    ClickCounter fClicks;
    int32 fWorkspace = 0;
    // The event thread runs detached: it may end on its own when the server goes.
    std::mutex fEndLock;
    std::condition_variable fEndSignal;
    bool fLoopEnded = false;
};

} // namespace kit
