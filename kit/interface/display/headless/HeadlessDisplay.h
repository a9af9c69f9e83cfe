#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <interface/GraphicsDefs.h>
#include <interface/display/ClickCounter.h>
#include <interface/display/DisplayBackend.h>

namespace kit {

class HeadlessWindow;

// A display without a screen: windows are records of what they would show, and
// input comes from whoever drives it (the test harness). It keeps every window's
// last presented image so that tests can look at real pixels.
class HeadlessDisplay : public DisplayBackend {
public:
    HeadlessDisplay();
    ~HeadlessDisplay() override;

    // The headless display of this process, or null when another display runs.
    static HeadlessDisplay* Running();

    const char* Name() const override { return "headless"; }
    BRect ScreenFrame() override;
    int32 CountWorkspaces() override { return kWorkspaces; }
    int32 CurrentWorkspace() override;
    void ActivateWorkspace(int32 workspace) override;
    std::unique_ptr<NativeWindow> CreateWindow(DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style) override;

    void SetScreenFrame(BRect frame);

    // Input as a user gives it, aimed at a window (points in its coordinates).
    void SendKey(HeadlessWindow* window, DisplayEvent::Kind kind, const std::string& bytes,
        int32 rawChar, int32 key, uint32 modifiers);
    void SendPointer(HeadlessWindow* window, DisplayEvent::Kind kind, BPoint where, uint32 buttons);
    void SendWindowEvent(HeadlessWindow* window, const DisplayEvent& event);
    // Moves or resizes a window as the user would with its frame.
    void UserMoveTo(HeadlessWindow* window, BPoint leftTop);
    void UserResizeTo(HeadlessWindow* window, float width, float height);
    void UserSetWorkspaces(HeadlessWindow* window, uint32 workspaces);
    void SetModifiers(uint32 modifiers);
    // The buttons held while no pointer event says otherwise (a drag of a frame).
    void SetButtons(uint32 buttons);

    // Called by the windows themselves.
    void Unregister(HeadlessWindow* window);
    void Activate(HeadlessWindow* window);
    void PointerState(BPoint* screenWhere, uint32* buttons);

    std::mutex& Lock() { return fLock; }
    // Under Lock().
    const std::vector<HeadlessWindow*>& Windows() const { return fWindows; }
    HeadlessWindow* ActiveWindow() const { return fActive; }

private:
    static constexpr int32 kWorkspaces = 4;

    void Deliver(HeadlessWindow* window, const DisplayEvent& event);
    bool Exists(HeadlessWindow* window) const;

    std::mutex fLock;
    std::vector<HeadlessWindow*> fWindows;
    HeadlessWindow* fActive = nullptr;
    BRect fScreen{0, 0, 1023, 767};
    int32 fWorkspace = 0;
    BPoint fPointer;
    uint32 fButtons = 0;
    uint32 fModifiers = 0;
    ClickCounter fClicks;
};

} // namespace kit
