#pragma once

#include <functional>
#include <string>
#include <vector>
#include <interface/display/DisplayEvent.h>

namespace kit {

class DisplayClient;
class ImageSurface;

// What a driver of the headless display (the test harness) may do with it: play
// the user at the screen, and look at what windows presented. Windows are known
// by their display clients.
class HeadlessControl {
public:
    // The headless display of this process, or null when another display runs.
    static HeadlessControl* Running();

    // Shows every window, in the order they were made, to the visitor: its
    // client, its title and whether it is the active one. The visitor runs
    // under the display's lock, while no window can go.
    using WindowVisitor =
        std::function<void(DisplayClient* window, const std::string& title, bool active)>;
    virtual void VisitWindows(const WindowVisitor& visitor) = 0;

    // What the user does, aimed at a window: a key, the pointer (points in the
    // window's coordinates), or something done to the frame (WindowMoved and
    // WindowResized with the new frame, WorkspacesChanged with the new set,
    // CloseRequested). The display fills in the time, the clicks, the screen
    // point and the modifiers held, and keeps the frame and workspaces it changes.
    virtual void Send(DisplayClient* window, DisplayEvent event) = 0;
    virtual void SetModifiers(uint32 modifiers) = 0;
    // The buttons held while no pointer event says otherwise (a drag of a frame).
    virtual void SetButtons(uint32 buttons) = 0;
    virtual void SetScreenFrame(BRect frame) = 0;

    // Shows the window's last presented image to the reader, under the display's
    // lock; false when the window presented nothing yet.
    virtual bool ReadImage(DisplayClient* window,
        const std::function<void(const ImageSurface& image)>& reader) = 0;
    virtual int64 PresentCount(DisplayClient* window) = 0;

protected:
    ~HeadlessControl() = default;
};

} // namespace kit
