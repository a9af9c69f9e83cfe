#pragma once

#include <memory>
#include <string>
#include <vector>
#include <interface/Rect.h>
#include <interface/display/DisplayEvent.h>

namespace kit {

class ImageSurface;

// What a window tells the display about how it should appear.
struct WindowStyle {
    // A title tab and a border; undecorated windows are pop-ups (menus, tips).
    bool decorated = true;
    // Kept above the other windows.
    bool floating = false;
    bool takesFocus = true;
    bool fixedWidth = false;
    bool fixedHeight = false;
    // Which of the title tab's buttons the window has.
    bool closable = true;
    bool zoomable = true;
    bool minimizable = true;
    // A menu: while it shows, the pointer's presses outside the program's
    // windows come to it too (with points outside it), so that they close it.
    bool grabsPointer = false;
    // One bit per workspace the window is on.
    uint32 workspaces = 0xffffffff;
};

// The window's side of a display window: the display reports input and window
// notices to it, on the display's own thread.
class DisplayClient {
public:
    virtual ~DisplayClient() = default;
    virtual void DisplayEventArrived(const DisplayEvent& event) = 0;
};

// One window on the display. Frames are the content area in screen coordinates.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetFrame(BRect frame) = 0;
    virtual void SetStyle(const WindowStyle& style) = 0;
    virtual void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual void Activate() = 0;
    // Hands over a finished image of the whole window; dirty is the part that
    // changed since the last one.
    virtual void Present(const ImageSurface& image, BRect dirty) = 0;
    // The pointer's place in window coordinates and the buttons held.
    virtual void GetPointer(BPoint* where, uint32* buttons) = 0;
    // Marks the window as a dialog of another one (an alert of the window that
    // asks), which window managers keep above it. Displays without window
    // managers have nothing to do.
    virtual void SetTransientFor(const NativeWindow*) {}
    // How far the window manager's frame (title bar, borders) reaches out of
    // the content on each side; all 0 without one.
    virtual BRect FrameExtents() { return BRect(0, 0, 0, 0); }
    // The picture the desktop shows for the window (in its task bar, its
    // window list): size x size pixels of alpha, red, green and blue.
    virtual void SetIcon(int32 /*size*/, const std::vector<uint32>& /*argb*/) {}
};

// A display: the screen, its workspaces and its windows. One per process,
// chosen when it is first needed (see display()).
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    virtual const char* Name() const = 0;
    // Frames, points and sizes are in units that a screen of the usual density
    // (96 dots per inch) shows as one pixel each: the whole interface keeps
    // its proportions on a denser screen, where one unit is Scale() pixels
    // and windows present images of that many pixels per unit.
    virtual float Scale() const { return 1; }
    virtual BRect ScreenFrame() = 0;
    virtual int32 CountWorkspaces() = 0;
    virtual int32 CurrentWorkspace() = 0;
    virtual void ActivateWorkspace(int32 workspace) = 0;
    // The modifier keys held now: the display is the one owner of that state.
    virtual uint32 Modifiers() = 0;
    virtual std::unique_ptr<NativeWindow> CreateWindow(DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style) = 0;
    // False once the connection to the screen has gone for good.
    virtual bool IsConnected() { return true; }
};

// What a backend does once its connection has gone: no window can be shown or
// answered any more, so alerts go unasked from now on, and the application is
// sent B_QUIT_REQUESTED to end through its own quit.
void display_connection_lost();

// The process's display: headless when KIT_DISPLAY is "headless" or there is no
// DISPLAY; X11 otherwise (headless again when the X server cannot be reached).
DisplayBackend& display();

} // namespace kit
