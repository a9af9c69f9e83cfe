/*
 * Gives tests the X server's view of the screen and plays keyboard and pointer input into it
 * through the XTest extension. A test waits for a window with shown_window, sends input with
 * Hands, then takes a ScreenShot, which holds one fixed picture until it is destroyed. The
 * counting and saving methods read that picture through At.
 */
#include "X11Walk.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <app/Application.h>
#include <interface/Window.h>
#include <map>
#include <png.h>
#include <vector>

#include "common/Eventually.h"
#include "kit/interface/X11TestSupport.h"

namespace test::x11walk {

ScreenShot::ScreenShot(Display* x)
{
    XWindowAttributes root;
    XGetWindowAttributes(x, DefaultRootWindow(x), &root);
    fWidth = root.width;
    fHeight = root.height;
    // XGetImage gives null on failure, so IsValid has to be asked before pixels are read. The
    // picture covers the whole root window, which makes its pixel coordinates screen coordinates.
    fImage = XGetImage(x, DefaultRootWindow(x), 0, 0, unsigned(root.width), unsigned(root.height),
        AllPlanes, ZPixmap);
}

ScreenShot::~ScreenShot()
{
    if (fImage != nullptr)
        XDestroyImage(fImage);
}

uint32 ScreenShot::At(int32 x, int32 y) const
{
    // Points off the screen read as black, so a band or frame may reach past an edge.
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return 0;
    return uint32(XGetPixel(fImage, x, y)) & 0xffffff;
}

int32 ScreenShot::ColouredIn(BRect band) const
{
    int32 coloured = 0;
    for (int32 y = int32(band.top); y <= int32(band.bottom); y++)
        for (int32 x = int32(band.left); x <= int32(band.right); x++) {
            uint32 pixel = At(x, y);
            uint32 red = pixel >> 16 & 0xff, green = pixel >> 8 & 0xff, blue = pixel & 0xff;
            // Equal red, green and blue make a grey: 0x808080 adds 0, 0x808180 adds 1.
            coloured += red != green || green != blue ? 1 : 0;
        }
    return coloured;
}

int32 ScreenShot::DrawnIn(BRect band) const
{
    std::map<uint32, int32> counts;
    for (int32 y = int32(band.top); y <= int32(band.bottom); y++)
        for (int32 x = int32(band.left); x <= int32(band.right); x++)
            counts[At(x, y)]++;
    int32 most = 0, all = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
        all += count;
    }
    // Of 100 pixels with 90 white, 6 black and 4 grey, the result is 100 - 90 = 10. An empty band
    // gives 0.
    return all - most;
}

bool ScreenShot::Save(BRect frame, const std::string& path) const
{
    // Frame edges are inclusive: left 10 and right 109 give a width of 99 and so 100 pixels.
    int32 width = frame.IntegerWidth() + 1, height = frame.IntegerHeight() + 1;
    std::vector<png_byte> rgb(size_t(width) * size_t(height) * 3);
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++) {
            uint32 pixel = At(int32(frame.left) + x, int32(frame.top) + y);
            png_byte* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            out[0] = png_byte(pixel >> 16);
            out[1] = png_byte(pixel >> 8);
            out[2] = png_byte(pixel);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

void Hands::Key(KeySym sym, bool shift, bool control)
{
    if (control)
        Press(XK_Control_L, True);
    if (shift)
        Press(XK_Shift_L, True);
    Press(sym, True);
    Press(sym, False);
    if (shift)
        Press(XK_Shift_L, False);
    if (control)
        Press(XK_Control_L, False);
    // XSync returns once the server has processed the events, not once the application has, so
    // callers still wait for the effect.
    XSync(fX, False);
}

void Hands::AltKey(KeySym sym)
{
    Press(XK_Alt_L, True);
    Press(sym, True);
    Press(sym, False);
    Press(XK_Alt_L, False);
    XSync(fX, False);
}

void Hands::Click(BPoint screen, unsigned int button)
{
    XTestFakeMotionEvent(fX, -1, int(screen.x), int(screen.y), CurrentTime);
    XTestFakeButtonEvent(fX, button, True, CurrentTime);
    XTestFakeButtonEvent(fX, button, False, CurrentTime);
    XSync(fX, False);
}

void Hands::Press(KeySym sym, Bool down)
{
    // A keycode names a key, not its shifted symbol, so a caller adds shift itself, as for
    // XK_plus.
    XTestFakeKeyEvent(fX, XKeysymToKeycode(fX, sym), down, CurrentTime);
}

BWindow* shown_window(Display* x, const char* title)
{
    if (!eventually([&] { return test::top_level_named(x, title) != 0; }, std::chrono::seconds(10)))
        return nullptr;
    for (int32 i = 0; be_app->WindowAt(i) != nullptr; i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window->Lock()) {
            bool named = title == std::string(window->Title());
            window->Unlock();
            if (named)
                return window;
        }
    }
    return nullptr;
}

BPoint on_screen(Display* x, ::Window window)
{
    int left = 0, top = 0;
    ::Window child;
    // Translating the window's own origin to the root gives the place even when a window manager
    // has put it inside a frame.
    XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    return BPoint(float(left), float(top));
}

} // namespace test::x11walk
