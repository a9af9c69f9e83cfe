#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <interface/GraphicsDefs.h>
#include <interface/display/ClickCounter.h>
#include <interface/display/DisplayBackend.h>
#include <interface/display/headless/HeadlessControl.h>

namespace kit {

class HeadlessWindow;

// A display without a screen: windows are records of what they would show, and
// input comes from whoever drives it through its control (the test harness). It
// keeps every window's last presented image so that tests can look at real
// pixels. Everything it holds is guarded by one lock; windows are told of input
// under that lock, so that a window that unregisters hears nothing after.
class HeadlessDisplay : public DisplayBackend, public HeadlessControl {
public:
    HeadlessDisplay();
    ~HeadlessDisplay() override;

    const char* Name() const override { return "headless"; }
    BRect ScreenFrame() override;
    int32 CountWorkspaces() override { return kWorkspaces; }
    int32 CurrentWorkspace() override;
    void ActivateWorkspace(int32 workspace) override;
    uint32 Modifiers() override;
    std::unique_ptr<NativeWindow> CreateWindow(DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style) override;

    void VisitWindows(const WindowVisitor& visitor) override;
    void Send(DisplayClient* window, DisplayEvent event) override;
    void SetModifiers(uint32 modifiers) override;
    void SetButtons(uint32 buttons) override;
    void SetScreenFrame(BRect frame) override;
    bool ReadImage(DisplayClient* window,
        const std::function<void(const ImageSurface& image)>& reader) override;
    int64 PresentCount(DisplayClient* window) override;

    // Called by the windows themselves.
    std::mutex& Lock() { return fLock; }
    void Unregister(HeadlessWindow* window);
    void Activate(HeadlessWindow* window);
    // A window that hides stops being the active one; the display's lock is
    // held.
    void HiddenLocked(HeadlessWindow* window);
    void PointerState(BPoint* screenWhere, uint32* buttons);

private:
    static constexpr int32 kWorkspaces = 4;

    HeadlessWindow* Find(DisplayClient* client) const;
    void Deliver(HeadlessWindow* window, const DisplayEvent& event);
    void ActivateLocked(HeadlessWindow* window);
    void ApplyUserChange(HeadlessWindow* window, DisplayEvent& event);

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
