#pragma once

#include <interface/InterfaceDefs.h>
#include <interface/View.h>

// A bar that scrolls its target: the value is the target's scroll position along
// the bar's orientation, kept within the range. Arrows at both ends move by the
// small step, a click in the track by the big step, and the thumb can be
// dragged; the pointer wheel over the bar or its target moves by three small
// steps a notch. The proportion is the part of the content that shows, and
// sizes the thumb.
class BScrollBar : public BView {
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
        orientation direction);
    ~BScrollBar() override;

    void SetValue(float value);
    float Value() const { return fValue; }
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetProportion(float proportion);
    float Proportion() const { return fProportion; }
    void SetSteps(float smallStep, float bigStep);
    void GetSteps(float* smallStep, float* bigStep) const;
    void SetTarget(BView* target);
    BView* Target() const { return fTarget; }
    orientation Orientation() const { return fOrientation; }

    virtual void ValueChanged(float newValue);

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MessageReceived(BMessage* message) override;

private:
    enum class Part { None, DecrementArrow, IncrementArrow, TrackBefore, TrackAfter, Thumb };

    float Along(BPoint point) const;
    float Length() const;
    BRect ArrowRect(bool decrement) const;
    BRect ThumbRect() const;
    Part PartAt(BPoint where) const;
    void DrawArrow(BRect frame, bool decrement);

    BView* fTarget = nullptr;
    orientation fOrientation;
    float fMin;
    float fMax;
    float fValue = 0;
    float fProportion = 0;
    float fSmallStep = 1;
    float fBigStep = 10;
    Part fPressed = Part::None;
    // While the thumb is dragged: where along the bar it was taken, and the
    // value then.
    float fDragFrom = 0;
    float fDragValue = 0;
};
