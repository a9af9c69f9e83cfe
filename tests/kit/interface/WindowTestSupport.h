#pragma once

#include <string>
#include <vector>
#include <app/Message.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <harness/Harness.h>

namespace test {

// A view that writes down every event it gets, as "MouseDown 5,6" and so on.
// Read the log with the window locked (or after wait_for_idle).
class RecordingView : public BView {
public:
    RecordingView(BRect frame, const char* name, uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);

    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override;
    void FrameResized(float width, float height) override;
    void FrameMoved(BPoint where) override;
    void WindowActivated(bool active) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void DetachedFromWindow() override;
    void MessageReceived(BMessage* message) override;

    std::vector<std::string> log;
    // Codes of the other messages the view received.
    std::vector<uint32> received;
    // Fields of the last key message.
    int32 modifiers = -1;
    int32 rawChar = -1;
    int32 key = -1;
    bigtime_t when = -1;
    // What MouseDown saw through GetMouse, when asked to look.
    bool getMouseOnDown = false;
    bool checkQueue = true;
    bool trackOnDown = false;
    BPoint seenWhere;
    uint32 seenButtons = 99;

private:
    void Note(const std::string& what, BPoint where);
};

// Blue all over; each key paints one more red square and invalidates only
// that square, so that what shows tests presenting a changed part.
class SquaresView : public BView {
public:
    explicit SquaresView(BRect frame);
    static BRect Square(int32 index);
    void Draw(BRect update) override;
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    int32 fSquares = 0;
};

// A shown window, closed (Quit, with the lock) when the test ends.
class ShownWindow {
public:
    ShownWindow(BWindow* window);
    ~ShownWindow();
    BWindow* operator->() const { return fWindow; }
    BWindow* get() const { return fWindow; }

    // The view's log, read under the window's lock.
    std::vector<std::string> Log(RecordingView* view);

private:
    BWindow* fWindow;
};

} // namespace test
