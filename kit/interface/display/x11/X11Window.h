#pragma once

#include <memory>
#include <string>
#include <vector>
#include <interface/display/DisplayBackend.h>
#include <interface/display/x11/X11WindowImage.h>

namespace kit {

class X11Display;

// A top-level X window as the display's thread keeps it; everything here runs on
// that thread. It keeps a copy of the last presented image, so that the
// server's expose requests are answered at once even while the window's own
// thread is busy.
class X11Window {
public:
    X11Window(X11Display& display, const std::string& title, BRect frame, const WindowStyle& style);
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // The window's name for the kit's side: the first X window's id, kept
    // when another client destroys that window and this one makes a new one.
    unsigned long Id() const { return fId; }
    // The X window that shows it now.
    unsigned long XID() const { return fXID; }
    // Another client destroyed the X window: a new one takes its place, with
    // the same title, style and hints, shown when the old one was.
    void Recreate();

    void SetTitle(const std::string& title);
    void SetFrame(BRect frame);
    void SetStyle(const WindowStyle& style);
    // 0 for none.
    void SetTransientFor(unsigned long owner);
    void SetIcon(int32 size, const std::vector<uint32>& argb);
    // The manager's frame around the window as left, top, right and bottom
    // widths, read again when the manager changes it.
    BRect FrameExtents() const { return fExtents; }
    void ReadFrameExtents();
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void SetVisible(bool visible);
    void SetMinimized(bool minimized);
    void Activate();
    // Takes the changed part of an image of the given size; a new size comes
    // with the whole image. A whole image is taken over rather than copied.
    void Present(int32 width, int32 height, BRect area, std::vector<uint8>& pixels);
    // The server has read the shared pixels of the puts up to a request.
    void PutCompleted(unsigned long serial);

    // The pointer's place in window coordinates and the buttons held.
    void QueryPointer(BPoint* where, uint32* buttons);

    void Repaint(BRect area);
    void Mapped();
    void Unmapped();
    // The frame the window last knew; the display compares the server's reports to it.
    BRect KnownFrame() const { return fFrame; }
    void SetKnownFrame(BRect frame) { fFrame = frame; }
    // The window manager put the window on a desktop (0xffffffff: on all). The
    // workspaces the window is on now, or 0 when that is no change: a desktop
    // among the window's workspaces is the one it was given for them.
    uint32 DesktopSet(unsigned long desktop);
    uint32 Workspaces() const { return fStyle.workspaces; }
    // Only the program changes the size of a fixed-size window: a size the
    // server reports for one is an earlier request's.
    bool HasFixedSize() const { return fStyle.fixedWidth && fStyle.fixedHeight; }

private:
    void Create();
    void ApplyStyle();
    void ApplyHints();
    void ApplyIdentity();
    void ApplyIcon();

    X11Display& fDisplay;
    unsigned long fId = 0;
    unsigned long fXID = 0;
    std::string fTitle;
    BRect fExtents{0, 0, 0, 0};
    int32 fIconSize = 0;
    std::vector<uint32> fIcon;
    BRect fFrame;
    WindowStyle fStyle;
    unsigned long fTransientFor = 0;
    float fMinWidth = 0, fMaxWidth = 32768, fMinHeight = 0, fMaxHeight = 32768;
    bool fWantFocus = false;
    bool fMapped = false;
    // Whether the program shows the window (the server may have unmapped it).
    bool fShown = false;
    X11WindowImage fImage;
};

} // namespace kit
