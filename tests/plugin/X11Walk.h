#pragma once

// Before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <interface/Rect.h>
#include <string>

class BWindow;

namespace test::x11walk {

// What the X server shows of the screen, read back by a client of its own.
class ScreenShot {
public:
    explicit ScreenShot(Display* x);
    ~ScreenShot();
    ScreenShot(const ScreenShot&) = delete;
    ScreenShot& operator=(const ScreenShot&) = delete;

    bool IsValid() const { return fImage != nullptr; }
    uint32 At(int32 x, int32 y) const;
    // The pixels of a band of the screen that are not grey: the colours of
    // pictures on a panel.
    int32 ColouredIn(BRect band) const;
    // The pixels of a band of the screen that differ from the band's most
    // common colour: what is drawn on its background.
    int32 DrawnIn(BRect band) const;
    // Writes the part of the screen inside frame as a PNG file.
    bool Save(BRect frame, const std::string& path) const;

private:
    XImage* fImage = nullptr;
    int32 fWidth = 0;
    int32 fHeight = 0;
};

// The user's hands on the server's keyboard and pointer.
class Hands {
public:
    explicit Hands(Display* x) : fX(x) {}

    void Key(KeySym sym, bool shift = false, bool control = false);
    // The key with Alt held, as menus open from the keyboard.
    void AltKey(KeySym sym);
    void Click(BPoint screen, unsigned int button = 1);

private:
    void Press(KeySym sym, Bool down);

    Display* fX;
};

// The window with that title, looked up once the server shows it: the
// application's list of windows is read while no window is being made.
BWindow* shown_window(Display* x, const char* title);

// Where the server shows a top-level window's left-top corner.
BPoint on_screen(Display* x, ::Window window);

} // namespace test::x11walk
