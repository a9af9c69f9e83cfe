#include <interface/display/headless/HeadlessDisplay.h>

#include <algorithm>
#include <atomic>
#include <interface/InterfaceDefs.h>
#include <interface/display/headless/HeadlessWindow.h>
#include <support/OS.h>

namespace kit {

namespace {
std::atomic<HeadlessDisplay*> sRunning{nullptr};
}

HeadlessDisplay::HeadlessDisplay()
{
    sRunning.store(this);
}

HeadlessDisplay::~HeadlessDisplay()
{
    sRunning.store(nullptr);
}

HeadlessDisplay* HeadlessDisplay::Running()
{
    return sRunning.load();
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
    if (workspace < 0 || workspace >= kWorkspaces || workspace == fWorkspace)
        return;
    int32 previous = fWorkspace;
    fWorkspace = workspace;
    for (HeadlessWindow* window : fWindows) {
        uint32 mask = window->Style().workspaces;
        for (int32 ws : {previous, workspace}) {
            if ((mask & (1u << ws)) == 0)
                continue;
            DisplayEvent event;
            event.kind = DisplayEvent::Kind::WorkspaceActivated;
            event.when = system_time();
            event.workspace = ws;
            event.buttons = ws == workspace ? 1 : 0;
            window->Client()->DisplayEventArrived(event);
        }
    }
}

std::unique_ptr<NativeWindow> HeadlessDisplay::CreateWindow(DisplayClient* client,
    const std::string& title, BRect frame, const WindowStyle& style)
{
    auto window = std::make_unique<HeadlessWindow>(*this, client, title, frame, style);
    std::lock_guard<std::mutex> lock(fLock);
    fWindows.push_back(window.get());
    return window;
}

void HeadlessDisplay::Unregister(HeadlessWindow* window)
{
    std::lock_guard<std::mutex> lock(fLock);
    fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end());
    if (fActive == window)
        fActive = nullptr;
}

bool HeadlessDisplay::Exists(HeadlessWindow* window) const
{
    return std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end();
}

void HeadlessDisplay::Deliver(HeadlessWindow* window, const DisplayEvent& event)
{
    if (Exists(window))
        window->Client()->DisplayEventArrived(event);
}

void HeadlessDisplay::Activate(HeadlessWindow* window)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (fActive == window || !Exists(window))
        return;
    DisplayEvent event;
    event.when = system_time();
    if (fActive != nullptr) {
        event.kind = DisplayEvent::Kind::Deactivated;
        Deliver(fActive, event);
    }
    fActive = window;
    event.kind = DisplayEvent::Kind::Activated;
    Deliver(window, event);
}

void HeadlessDisplay::SetModifiers(uint32 modifiers)
{
    std::lock_guard<std::mutex> lock(fLock);
    fModifiers = modifiers;
    set_display_modifiers(modifiers);
}

void HeadlessDisplay::SendKey(HeadlessWindow* window, DisplayEvent::Kind kind,
    const std::string& bytes, int32 rawChar, int32 key, uint32 modifiers)
{
    std::lock_guard<std::mutex> lock(fLock);
    fModifiers = modifiers;
    set_display_modifiers(modifiers);
    DisplayEvent event;
    event.kind = kind;
    event.when = system_time();
    event.modifiers = modifiers;
    event.bytes = bytes;
    event.rawChar = rawChar;
    event.key = key;
    Deliver(window, event);
}

void HeadlessDisplay::SendPointer(HeadlessWindow* window, DisplayEvent::Kind kind, BPoint where,
    uint32 buttons)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (!Exists(window))
        return;
    DisplayEvent event;
    event.kind = kind;
    event.when = system_time();
    event.modifiers = fModifiers;
    event.where = where;
    event.screenWhere = where + window->Frame().LeftTop();
    event.buttons = buttons;
    if (kind == DisplayEvent::Kind::MouseDown)
        event.clicks = fClicks.Press(buttons, event.screenWhere, event.when);
    fPointer = event.screenWhere;
    fButtons = buttons;
    Deliver(window, event);
}

void HeadlessDisplay::SendWindowEvent(HeadlessWindow* window, const DisplayEvent& event)
{
    std::lock_guard<std::mutex> lock(fLock);
    Deliver(window, event);
}

void HeadlessDisplay::UserMoveTo(HeadlessWindow* window, BPoint leftTop)
{
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::WindowMoved;
    event.when = system_time();
    std::lock_guard<std::mutex> lock(fLock);
    if (!Exists(window))
        return;
    event.frame = window->Frame();
    event.frame.OffsetTo(leftTop);
    event.where = leftTop;
    window->fFrame = event.frame;
    Deliver(window, event);
}

void HeadlessDisplay::UserResizeTo(HeadlessWindow* window, float width, float height)
{
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::WindowResized;
    event.when = system_time();
    std::lock_guard<std::mutex> lock(fLock);
    if (!Exists(window))
        return;
    event.frame = window->Frame();
    event.frame.right = event.frame.left + width;
    event.frame.bottom = event.frame.top + height;
    window->fFrame = event.frame;
    Deliver(window, event);
}

void HeadlessDisplay::UserSetWorkspaces(HeadlessWindow* window, uint32 workspaces)
{
    DisplayEvent event;
    event.kind = DisplayEvent::Kind::WorkspacesChanged;
    event.when = system_time();
    event.workspaces = workspaces;
    std::lock_guard<std::mutex> lock(fLock);
    if (!Exists(window))
        return;
    window->fStyle.workspaces = workspaces;
    Deliver(window, event);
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

} // namespace kit
