/*
 * Passes a window's calls from the program's threads to the display's thread. Each setter converts
 * or copies what it needs and posts a lambda through PostTo, so it returns before the change is
 * made and does nothing if the window has gone. FrameExtents and GetPointer need an answer and
 * therefore wait in CallOn. Units become pixels here, before the work is posted, and answers
 * become units again on the way back; the X window's own code works in pixels.
 */
#include <interface/display/x11/X11NativeWindow.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <interface/display/x11/X11Display.h>
#include <interface/display/x11/X11Window.h>
#include <interface/render/ImageSurface.h>

namespace kit {

X11NativeWindow::X11NativeWindow(X11Display& display, unsigned long xid)
    : fDisplay(display), fXID(xid)
{
}

X11NativeWindow::~X11NativeWindow()
{
    fDisplay.DestroyWindow(fXID);
}

void X11NativeWindow::SetTitle(const std::string& title)
{
    // The title is captured by value because the work may run after the caller's string has gone.
    fDisplay.PostTo(fXID, [title](X11Window& window) { window.SetTitle(title); });
}

void X11NativeWindow::SetFrame(BRect frame)
{
    BRect pixels = fDisplay.ToPixels(frame);
    fDisplay.PostTo(fXID, [pixels](X11Window& window) { window.SetFrame(pixels); });
}

void X11NativeWindow::SetStyle(const WindowStyle& style)
{
    fDisplay.PostTo(fXID, [style](X11Window& window) { window.SetStyle(style); });
}

void X11NativeWindow::SetTransientFor(const NativeWindow* owner)
{
    auto* x11Owner = dynamic_cast<const X11NativeWindow*>(owner);
    // Only the id travels, so the owner object may go before the work runs. A null owner or one of
    // another backend gives 0, which removes the relation.
    unsigned long ownerXID = x11Owner != nullptr ? x11Owner->fXID : 0;
    fDisplay.PostTo(fXID, [ownerXID](X11Window& window) { window.SetTransientFor(ownerXID); });
}

BRect X11NativeWindow::FrameExtents()
{
    BRect extents(0, 0, 0, 0);
    // Capturing by reference works because CallOn waits. If the window is gone the extents stay
    // zero.
    fDisplay.CallOn(fXID, [&](X11Window& window) { extents = window.FrameExtents(); });
    float scale = fDisplay.Scale();
    // The sides are plain border widths, so each is just divided: 48 pixels at scale 2 are 24
    // units.
    return BRect(extents.left / scale, extents.top / scale, extents.right / scale,
        extents.bottom / scale);
}

void X11NativeWindow::SetIcon(int32 size, const std::vector<uint32>& argb)
{
    fDisplay.PostTo(fXID, [size, argb](X11Window& window) { window.SetIcon(size, argb); });
}

void X11NativeWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight,
    float maxHeight)
{
    // Widths count from the first pixel to the last, as frames do.
    float scale = fDisplay.Scale();
    // At scale 2 a limit of 99, which is 100 units wide, becomes (99 + 1) * 2 - 1 = 199, which is
    // 200 pixels. Large limits stop at 32767.
    auto pixels = [scale](float width) { return std::min(32767.0f, (width + 1) * scale - 1); };
    fDisplay.PostTo(fXID, [=](X11Window& window) {
        window.SetSizeLimits(pixels(minWidth), pixels(maxWidth), pixels(minHeight), pixels(maxHeight));
    });
}

void X11NativeWindow::SetVisible(bool visible)
{
    fDisplay.PostTo(fXID, [visible](X11Window& window) { window.SetVisible(visible); });
}

void X11NativeWindow::SetMinimized(bool minimized)
{
    fDisplay.PostTo(fXID, [minimized](X11Window& window) { window.SetMinimized(minimized); });
}

void X11NativeWindow::Activate()
{
    fDisplay.PostTo(fXID, [](X11Window& window) { window.Activate(); });
}

void X11NativeWindow::Present(const ImageSurface& image, BRect dirty)
{
    int32 width = image.Width(), height = image.Height();
    BRect area = image.Bounds();
    // Only an image of the same size as the last can be sent in part; the first one and any of a
    // new size go whole.
    if (width == fWidth && height == fHeight)
        area = area & dirty;
    fWidth = width;
    fHeight = height;
    if (!area.IsValid())
        return;
    int32 left = int32(area.left), top = int32(area.top);
    int32 right = int32(area.right), bottom = int32(area.bottom);
    area = BRect(float(left), float(top), float(right), float(bottom));
    // Both edges belong to the area, hence the + 1: columns 10 to 19 of rows 5 to 7 make 40 bytes
    // a row and 120 in all.
    size_t rowBytes = size_t(right - left + 1) * 4;
    // The pixels are copied because the caller may draw into the image again before the work runs.
    // The shared pointer keeps copies of the lambda from copying them once more.
    auto pixels = std::make_shared<std::vector<uint8>>(rowBytes * size_t(bottom - top + 1));
    const uint8* from = image.Data();
    for (int32 y = top; y <= bottom; y++)
        std::memcpy(pixels->data() + size_t(y - top) * rowBytes,
            from + size_t(y) * size_t(image.Stride()) + size_t(left) * 4, rowBytes);
    fDisplay.PostTo(fXID, [width, height, area, pixels](X11Window& window) {
        window.Present(width, height, area, *pixels);
    });
}

void X11NativeWindow::GetPointer(BPoint* where, uint32* buttons)
{
    BPoint at;
    uint32 held = 0;
    fDisplay.CallOn(fXID, [&](X11Window& window) { window.QueryPointer(&at, &held); });
    // The position is relative to the window's content, not the screen. Either pointer may be
    // null.
    if (where != nullptr)
        *where = fDisplay.ToUnits(at);
    if (buttons != nullptr)
        *buttons = held;
}

} // namespace kit
