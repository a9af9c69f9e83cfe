/*
 * Records what a window would show instead of drawing it. The setters store state under the
 * display's lock, Present keeps a copy of the pixels, and activation and pointer queries go to the
 * display, which holds those for all its windows. The lock is not recursive, so a method must not
 * hold it while calling a display method that takes it.
 */
#include <interface/display/headless/HeadlessWindow.h>

#include <interface/display/headless/HeadlessDisplay.h>

namespace kit {

HeadlessWindow::HeadlessWindow(HeadlessDisplay& display, DisplayClient* client,
    const std::string& title, BRect frame, const WindowStyle& style)
    : fDisplay(display), fClient(client), fTitle(title), fFrame(frame), fStyle(style)
{
}

HeadlessWindow::~HeadlessWindow()
{
    fDisplay.Unregister(this);
}

void HeadlessWindow::SetTitle(const std::string& title)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    fTitle = title;
}

void HeadlessWindow::SetFrame(BRect frame)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    fFrame = frame;
}

void HeadlessWindow::SetStyle(const WindowStyle& style)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    fStyle = style;
}

void HeadlessWindow::SetSizeLimits(float, float, float, float)
{
}

void HeadlessWindow::SetVisible(bool visible)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    fVisible = visible;
    // HiddenLocked relies on the lock taken above and sends Deactivated if this was the active
    // window.
    if (!visible)
        fDisplay.HiddenLocked(this);
}

void HeadlessWindow::SetMinimized(bool minimized)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    fMinimized = minimized;
}

void HeadlessWindow::Activate()
{
    fDisplay.Activate(this);
}

void HeadlessWindow::Present(const ImageSurface& image, BRect dirty)
{
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    // Only what changed is copied, unless the image is new or of a new size.
    if (!fImage || fImage->Width() != image.Width() || fImage->Height() != image.Height()) {
        fImage = std::make_unique<ImageSurface>(image.Width(), image.Height(), image.PixelFormat());
        // A fresh image has no earlier pixels to keep, so everything is copied, however small the
        // given area was.
        dirty = image.Bounds();
    }
    fImage->CopyFrom(image, dirty);
    fPresents++;
}

void HeadlessWindow::GetPointer(BPoint* where, uint32* buttons)
{
    BPoint screen;
    uint32 held = 0;
    // PointerState takes the display's lock itself, so it has to finish before the lock is taken
    // below.
    fDisplay.PointerState(&screen, &held);
    std::lock_guard<std::mutex> lock(fDisplay.Lock());
    if (where != nullptr)
        *where = screen - fFrame.LeftTop();
    if (buttons != nullptr)
        *buttons = held;
}

} // namespace kit
