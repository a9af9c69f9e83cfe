#pragma once

#include <interface/display/DisplayBackend.h>

namespace kit {

class X11Display;

// The window's hold on a top-level X window. It makes no Xlib call itself:
// every change goes to the display's thread as a request, and finished images
// travel with their changed part only.
class X11NativeWindow : public NativeWindow {
public:
    X11NativeWindow(X11Display& display, unsigned long xid);
    ~X11NativeWindow() override;

    void SetTitle(const std::string& title) override;
    void SetFrame(BRect frame) override;
    void SetStyle(const WindowStyle& style) override;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override;
    void SetVisible(bool visible) override;
    void SetMinimized(bool minimized) override;
    void Activate() override;
    void Present(const ImageSurface& image, BRect dirty) override;
    void GetPointer(BPoint* where, uint32* buttons) override;
    void SetTransientFor(const NativeWindow* owner) override;
    BRect FrameExtents() override;
    void SetIcon(int32 size, const std::vector<uint32>& argb) override;

private:
    X11Display& fDisplay;
    unsigned long fXID;
    // The size of the last image presented, on the window's thread.
    int32 fWidth = 0;
    int32 fHeight = 0;
};

} // namespace kit
