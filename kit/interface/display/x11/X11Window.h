#pragma once

#include <memory>
#include <mutex>
#include <vector>
#include <interface/display/DisplayBackend.h>

namespace kit {

class X11Display;

// A top-level X window. It keeps a copy of the last presented image, so that the
// server's expose requests are answered at once on the display's thread even
// while the window's own thread is busy.
class X11Window : public NativeWindow {
public:
    X11Window(X11Display& display, DisplayClient* client, const std::string& title, BRect frame,
        const WindowStyle& style);
    ~X11Window() override;

    void SetTitle(const std::string& title) override;
    void SetFrame(BRect frame) override;
    void SetStyle(const WindowStyle& style) override;
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override;
    void SetVisible(bool visible) override;
    void SetMinimized(bool minimized) override;
    void Activate() override;
    void Present(const ImageSurface& image, BRect dirty) override;
    void GetPointer(BPoint* where, uint32* buttons) override;

    unsigned long XID() const { return fXID; }
    DisplayClient* Client() const { return fClient; }
    // On the display's thread, with the connection locked.
    void Repaint(BRect area);
    void Mapped();
    void Unmapped();
    // The frame the window last knew; the display compares the server's reports to it.
    BRect KnownFrame();
    void SetKnownFrame(BRect frame);
    // The window manager put the window on a desktop (0xffffffff: on all). The
    // workspaces the window is on now, or 0 when that is no change: a desktop
    // among the window's workspaces is the one it was given for them.
    uint32 DesktopSet(unsigned long desktop);
    uint32 Workspaces();

private:
    void ApplyStyle();
    void ApplyHints();
    void PutImage(BRect area);

    X11Display& fDisplay;
    DisplayClient* fClient;
    unsigned long fXID = 0;
    std::mutex fLock;
    BRect fFrame;
    WindowStyle fStyle;
    float fMinWidth = 0, fMaxWidth = 32768, fMinHeight = 0, fMaxHeight = 32768;
    bool fWantFocus = false;
    bool fMapped = false;
    std::vector<uint8> fPixels;
    int32 fPixelWidth = 0;
    int32 fPixelHeight = 0;
};

} // namespace kit
