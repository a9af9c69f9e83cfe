#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <interface/Rect.h>
#include <interface/display/DisplayBackend.h>

class BWindow;

namespace kit {

struct LooperCore;

// A window's link to the display: it owns the window's native window, hears the
// display's reports on the display's thread and queues them for the window as
// messages, and keeps the frame and workspaces that both threads read. The
// display reaches nothing of the window itself, so a window whose subclass is
// already being destroyed is never called into; delivery stops for good once
// the window quits.
class WindowLink final : public DisplayClient {
public:
    WindowLink(BWindow* window, std::shared_ptr<LooperCore> core, BRect frame, uint32 workspaces);
    ~WindowLink() override;
    WindowLink(const WindowLink&) = delete;
    WindowLink& operator=(const WindowLink&) = delete;

    static WindowLink* Of(const BWindow* window);

    // Opens the native window; until then Native() must not be called.
    void Open(const std::string& title, const WindowStyle& style);
    NativeWindow& Native() const { return *fNative; }
    // The window this link belongs to, for whoever drives the display; the
    // display itself never uses it.
    BWindow* Window() const { return fWindow; }
    // Nothing the display reports reaches the window from here on.
    void StopDelivery() { fDelivering.store(false); }

    BRect Frame() const;
    void SetFrame(BRect frame);
    void SetSize(float width, float height);
    uint32 Workspaces() const { return fWorkspaces.load(); }
    // The old set.
    uint32 SetWorkspaces(uint32 workspaces) { return fWorkspaces.exchange(workspaces); }

private:
    void DisplayEventArrived(const DisplayEvent& event) override;

    BWindow* fWindow;
    std::shared_ptr<LooperCore> fCore;
    mutable std::mutex fFrameLock;
    BRect fFrame;
    std::atomic<uint32> fWorkspaces;
    std::atomic<bool> fDelivering{true};
    std::unique_ptr<NativeWindow> fNative;
};

} // namespace kit
