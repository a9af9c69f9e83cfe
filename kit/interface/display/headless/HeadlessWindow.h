#pragma once

#include <memory>
#include <string>
#include <interface/display/DisplayBackend.h>
#include <interface/render/ImageSurface.h>

namespace kit {

class HeadlessDisplay;

// A window of the headless display: what it would show and where. Its fields are
// guarded by the display's lock.
class HeadlessWindow : public NativeWindow {
public:
    HeadlessWindow(HeadlessDisplay& display, DisplayClient* client, const std::string& title,
        BRect frame, const WindowStyle& style);
    ~HeadlessWindow() override;

    void SetTitle(const std::string& title) override;
    void SetFrame(BRect frame) override;
    void SetStyle(const WindowStyle& style) override;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override;
    void SetVisible(bool visible) override;
    void SetMinimized(bool minimized) override;
    void Activate() override;
    void Present(const ImageSurface& image, BRect dirty) override;
    void GetPointer(BPoint* where, uint32* buttons) override;

    // Under the display's lock.
    DisplayClient* Client() const { return fClient; }
    const std::string& Title() const { return fTitle; }
    BRect Frame() const { return fFrame; }
    const WindowStyle& Style() const { return fStyle; }
    bool IsVisible() const { return fVisible && !fMinimized; }
    const ImageSurface* Image() const { return fImage.get(); }
    int64 PresentCount() const { return fPresents; }

private:
    // The display moves and resizes its windows as the user does.
    friend class HeadlessDisplay;

    HeadlessDisplay& fDisplay;
    DisplayClient* fClient;
    std::string fTitle;
    BRect fFrame;
    WindowStyle fStyle;
    bool fVisible = false;
    bool fMinimized = false;
    std::unique_ptr<ImageSurface> fImage;
    int64 fPresents = 0;
};

} // namespace kit
