#pragma once

#include <atomic>
#include <interface/View.h>

// The maker's view: a mouse-down is told apart, as it happens, as a left or right
// press, single or double click, or drag, each with a hook of its own. The
// window's thread follows the pointer until the gesture is decided.
class TTVLView : public BView {
public:
    using BView::BView;
    ~TTVLView() override = default;

    void MouseDown(BPoint where) override;

    virtual void MouseClickLeftDouble(BPoint) {}
    virtual void MouseClickLeftSingle(BPoint) {}
    virtual void MouseClickRightDouble(BPoint) {}
    virtual void MouseClickRightSingle(BPoint) {}
    virtual void MouseDownLeft(BPoint) {}
    virtual void MouseDownRight(BPoint) {}
    virtual void MouseDragLeft(BPoint) {}
    virtual void MouseDragRight(BPoint) {}

private:
    enum class Gesture { Click, Drag };
    Gesture FollowPointer(BPoint start, uint32 buttons);

    // The buttons of the previous mouse-down in any such view: a press with other
    // buttons is never a double click.
    static std::atomic<uint32> siPrevButtons;
};
