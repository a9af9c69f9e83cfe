/*
 * Keeps an in-memory list of windows and plays both window manager and input source for them. A
 * driver reaches the display through HeadlessControl::Running and calls Send, which finds the
 * window of a client, updates the shared pointer, button, modifier and frame records, and then
 * hands the event to that client. Windows enter the list in CreateWindow and leave it through
 * Unregister when they are destroyed. The records are guarded by one non-recursive lock, so a
 * client must not call back into a locking method while it is handling an event.
 */
#include <interface/display/headless/HeadlessDisplay.h>

#include <algorithm>
#include <atomic>
#include <interface/InterfaceDefs.h>
#include <interface/display/WorkspaceSwitch.h>
#include <interface/display/headless/HeadlessWindow.h>
#include <support/OS.h>

namespace kit {

namespace {
// Holds the display constructed last and goes back to null when a display is destroyed, so callers
// of Running must be ready for null.
std::atomic<HeadlessDisplay*> sRunning{nullptr};
}

HeadlessControl* HeadlessControl::Running()
{
    return sRunning.load();
}

HeadlessDisplay::HeadlessDisplay()
{
    sRunning.store(this);
}

HeadlessDisplay::~HeadlessDisplay()
{
    sRunning.store(nullptr);
}

BRect HeadlessDisplay::ScreenFrame()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fScreen;
}

void HeadlessDisplay::SetScreenFrame(BRect frame)
{
    std::lock_guard<std::mutex> lock(fLock);
    fScreen = frame;
}

int32 HeadlessDisplay::CurrentWorkspace()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fWorkspace;
}

void HeadlessDisplay::ActivateWorkspace(int32 workspace)
{
    std::lock_guard<std::mutex> lock(fLock);
    // Workspaces run from 0 to 3, so -1 and 4 are ignored, as is a switch to the current one.
    if (workspace < 0 || workspace >= kWorkspaces || workspace == fWorkspace)
        return;
    int32 previous = fWorkspace;
    // The new number is stored before any window is told. The old one is kept aside because a
    // window's events depend on its workspace set and on both ends of the switch.
    fWorkspace = workspace;
    for (HeadlessWindow* window : fWindows)
        for (const DisplayEvent& event :
            workspace_switch_events(window->Style().workspaces, previous, workspace))
            window->Client()->DisplayEventArrived(event);
}

uint32 HeadlessDisplay::Modifiers()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fModifiers;
}

void HeadlessDisplay::SetModifiers(uint32 modifiers)
{
    std::lock_guard<std::mutex> lock(fLock);
    fModifiers = modifiers;
}

std::unique_ptr<NativeWindow> HeadlessDisplay::CreateWindow(DisplayClient* client,
    const std::string& title, BRect frame, const WindowStyle& style)
{
    // The caller owns the window; the list keeps only a plain pointer, which the window's
    // destructor takes out again.
    auto window = std::make_unique<HeadlessWindow>(*this, client, title, frame, style);
    std::lock_guard<std::mutex> lock(fLock);
    fWindows.push_back(window.get());
    return window;
}

void HeadlessDisplay::Unregister(HeadlessWindow* window)
{
    std::lock_guard<std::mutex> lock(fLock);
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
    // The active pointer must not outlive its window. No Deactivated event is sent for a window
    // that leaves this way.
    if (fActive == window)
        fActive = nullptr;
}

HeadlessWindow* HeadlessDisplay::Find(DisplayClient* client) const
{
    for (HeadlessWindow* window : fWindows)
        if (window->Client() == client)
            return window;
    return nullptr;
}

void HeadlessDisplay::Deliver(HeadlessWindow* window, const DisplayEvent& event)
{
    // The pointer is looked up in the list before it is used, so a window that has unregistered is
    // not touched. The caller holds the lock.
    if (std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end())
        window->Client()->DisplayEventArrived(event);
}

void HeadlessDisplay::VisitWindows(const WindowVisitor& visitor)
{
    std::lock_guard<std::mutex> lock(fLock);
    for (HeadlessWindow* window : fWindows)
        visitor(window->Client(), window->Title(), window == fActive);
}

void HeadlessDisplay::Activate(HeadlessWindow* window)
{
    std::lock_guard<std::mutex> lock(fLock);
    ActivateLocked(window);
}

void HeadlessDisplay::ActivateLocked(HeadlessWindow* window)
{
    if (fActive == window)
        return;
    DisplayEvent event;
    event.when = system_time();
    // The old window hears Deactivated before the new one hears Activated, and both events carry
    // the same time.
    if (fActive != nullptr) {
        event.kind = DisplayEvent::Kind::Deactivated;
        Deliver(fActive, event);
    }
    fActive = window;
    event.kind = DisplayEvent::Kind::Activated;
    Deliver(window, event);
}

void HeadlessDisplay::HiddenLocked(HeadlessWindow* window)
{
    if (fActive != window)
        return;
    DisplayEvent event;
    event.when = system_time();
    event.kind = DisplayEvent::Kind::Deactivated;
    Deliver(window, event);
    fActive = nullptr;
}

void HeadlessDisplay::Send(DisplayClient* client, DisplayEvent event)
{
    using Kind = DisplayEvent::Kind;
    std::lock_guard<std::mutex> lock(fLock);
    HeadlessWindow* window = Find(client);
    if (window == nullptr)
        return;
    event.when = system_time();
    switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
        // Key events set the held modifiers; later mouse events are stamped with them, whatever
        // the driver filled in.
        fModifiers = event.modifiers;
        break;
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::MouseMoved:
        event.modifiers = fModifiers;
        // The driver gives a position inside the window. With the window's corner at (100, 50),
        // the point (10, 5) becomes (110, 55) on the screen.
        event.screenWhere = event.where + window->fFrame.LeftTop();
        if (event.kind == Kind::MouseDown) {
            event.clicks = fClicks.Press(event.buttons, event.screenWhere, event.when);
            // A press in a window that takes the focus makes it the active one,
            // as a desktop's window manager does.
            if (window->fStyle.takesFocus && window->IsVisible())
                ActivateLocked(window);
        }
        fPointer = event.screenWhere;
        fButtons = event.buttons;
        break;
    default:
        ApplyUserChange(window, event);
        break;
    }
    // Delivery comes last, so the records are already up to date and a press that activates the
    // window arrives after Activated.
    Deliver(window, event);
}

// Moves, resizes and workspace changes the user makes are the display's own
// record first; the window hears of them after.
void HeadlessDisplay::ApplyUserChange(HeadlessWindow* window, DisplayEvent& event)
{
    switch (event.kind) {
    case DisplayEvent::Kind::WindowMoved:
        // Only the corner of the given frame counts. The size stays, and the event is rewritten to
        // carry the whole resulting frame.
        window->fFrame.OffsetTo(event.frame.LeftTop());
        event.frame = window->fFrame;
        break;
    case DisplayEvent::Kind::WindowResized:
        // Only the size of the given frame counts: with left at 100 and a given width of 399,
        // right becomes 499.
        window->fFrame.right = window->fFrame.left + event.frame.Width();
        window->fFrame.bottom = window->fFrame.top + event.frame.Height();
        event.frame = window->fFrame;
        break;
    case DisplayEvent::Kind::WorkspacesChanged:
        window->fStyle.workspaces = event.workspaces;
        break;
    default:
        break;
    }
}

void HeadlessDisplay::SetButtons(uint32 buttons)
{
    std::lock_guard<std::mutex> lock(fLock);
    fButtons = buttons;
}

void HeadlessDisplay::PointerState(BPoint* screenWhere, uint32* buttons)
{
    std::lock_guard<std::mutex> lock(fLock);
    *screenWhere = fPointer;
    *buttons = fButtons;
}

bool HeadlessDisplay::ReadImage(DisplayClient* client,
    const std::function<void(const ImageSurface& image)>& reader)
{
    std::lock_guard<std::mutex> lock(fLock);
    HeadlessWindow* window = Find(client);
    // False covers both an unknown client and a window that has presented nothing yet. The reader
    // runs under the lock, so the image cannot be replaced while it looks.
    if (window == nullptr || window->Image() == nullptr)
        return false;
    reader(*window->Image());
    return true;
}

int64 HeadlessDisplay::PresentCount(DisplayClient* client)
{
    std::lock_guard<std::mutex> lock(fLock);
    HeadlessWindow* window = Find(client);
    return window != nullptr ? window->PresentCount() : 0;
}

} // namespace kit
