#pragma once

#include <map>
#include <string>

typedef struct _XDisplay Display;
typedef struct _XIM* XIM;
typedef struct _XIC* XIC;
union _XEvent;

namespace kit {

// Text input through the X input method: the one the user's XMODIFIERS names
// (an input method server for Japanese, say), else Xlib's own, which composes
// dead keys and Compose sequences. Each window has an input context in the
// root style (the method shows its own candidates), or over the spot where
// that is all the method offers. On the display's thread only.
class X11InputMethod {
public:
    explicit X11InputMethod(Display* display);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    void Attach(unsigned long window);
    void Detach(unsigned long window);
    void Focus(unsigned long window, bool focused);
    // True when the input method took the event for itself (a key in the
    // middle of composing).
    bool Filter(_XEvent& event);
    // The text a key press commits; false when the window has no input context
    // or the press commits nothing.
    bool Committed(_XEvent& keyPress, std::string* text);

private:
    Display* fDisplay;
    XIM fMethod = nullptr;
    unsigned long fStyle = 0;
    std::map<unsigned long, XIC> fContexts;
};

} // namespace kit
