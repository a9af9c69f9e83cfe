/*
 * Turns presses, thumb drags and wheel notches into a value, and the value into the target's
 * scroll position. Input goes through SetValue, which rounds and clamps it and, on a change,
 * redraws the bar and calls ValueChanged to scroll the target. The arrow and thumb rectangles are
 * computed anew from the bounds, range and proportion, so drawing and hit testing agree. Bar and
 * target point at each other, and SetTarget keeps both ends in step.
 */
#include <interface/ScrollBar.h>

#include <algorithm>
#include <cmath>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>

namespace {

// The thumb never gets shorter than this, so that it can still be taken.
constexpr float kMinThumb = 10;
// Small steps that one notch of the wheel moves.
constexpr float kWheelSteps = 3;

} // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
    orientation direction)
    : BView(frame, name,
          direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                  : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
          B_WILL_DRAW | B_FRAME_EVENTS),
      fOrientation(direction), fMin(min), fMax(std::max(min, max))
{
    SetViewColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
    SetTarget(target);
}

// The target holds a pointer to this bar, which would dangle if it were not cleared here.
BScrollBar::~BScrollBar()
{
    SetTarget(nullptr);
}

void BScrollBar::SetValue(float value)
{
    // With a range of 0 to 100, 41.6 becomes 42 and 130 becomes 100. Clamping comes after
    // rounding, so a limit that is not a whole number can still be reached exactly.
    value = std::clamp(std::round(value), fMin, fMax);
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::ValueChanged(float newValue)
{
    if (fTarget == nullptr)
        return;
    // Starting from the current origin keeps the other axis where it is.
    BPoint origin = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
        origin.y = newValue;
    else
        origin.x = newValue;
    fTarget->ScrollTo(origin);
}

void BScrollBar::SetRange(float min, float max)
{
    max = std::max(min, max);
    if (min == fMin && max == fMax)
        return;
    fMin = min;
    fMax = max;
    Invalidate();
    // Brings the value into the new range: at 80, a range cut to 0 to 50 moves it to 50 and
    // scrolls the target. A value that still fits leaves the target alone.
    SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min != nullptr)
        *min = fMin;
    if (max != nullptr)
        *max = fMax;
}

void BScrollBar::SetProportion(float proportion)
{
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    if (proportion == fProportion)
        return;
    fProportion = proportion;
    Invalidate();
}

void BScrollBar::SetSteps(float smallStep, float bigStep)
{
    fSmallStep = smallStep;
    fBigStep = bigStep;
}

void BScrollBar::GetSteps(float* smallStep, float* bigStep) const
{
    if (smallStep != nullptr)
        *smallStep = fSmallStep;
    if (bigStep != nullptr)
        *bigStep = fBigStep;
}

void BScrollBar::SetTarget(BView* target)
{
    // The old target may have been given another bar since; then its pointer is not ours to clear.
    if (fTarget != nullptr && fTarget->ScrollBar(fOrientation) == this)
        fTarget->SetScrollBar(fOrientation, nullptr);
    fTarget = target;
    if (target == nullptr)
        return;
    // The bar that served this target before lets go of it, so that two bars don't both scroll one
    // axis. Only its own pointer needs clearing, since the target's is overwritten next.
    if (BScrollBar* previous = target->ScrollBar(fOrientation); previous != nullptr && previous != this)
        previous->fTarget = nullptr;
    target->SetScrollBar(fOrientation, this);
    // The bar shows where the new target is; its range follows when the
    // target next reports its content.
    BPoint origin = target->Bounds().LeftTop();
    // Assigned directly, because SetValue would clamp to the present range and could scroll the
    // target away from where it is.
    fValue = fOrientation == B_VERTICAL ? origin.y : origin.x;
    Invalidate();
}

float BScrollBar::Along(BPoint point) const
{
    return fOrientation == B_VERTICAL ? point.y : point.x;
}

float BScrollBar::Length() const
{
    BRect bounds = Bounds();
    // Edges are inclusive, so bounds from 0 to 99 give a length of 100.
    return (fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width()) + 1;
}

BRect BScrollBar::ArrowRect(bool decrement) const
{
    BRect bounds = Bounds();
    float side = (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) + 1;
    // Arrows are square unless the bar is too short for two of them: a bar 15 wide and 20 long
    // gets arrows 10 long, so they never overlap.
    side = std::min(side, std::floor(Length() / 2));
    if (fOrientation == B_VERTICAL)
        return decrement ? BRect(bounds.left, bounds.top, bounds.right, bounds.top + side - 1)
                         : BRect(bounds.left, bounds.bottom - side + 1, bounds.right, bounds.bottom);
    return decrement ? BRect(bounds.left, bounds.top, bounds.left + side - 1, bounds.bottom)
                     : BRect(bounds.right - side + 1, bounds.top, bounds.right, bounds.bottom);
}

BRect BScrollBar::ThumbRect() const
{
    // Without a range there is nothing to drag. The invalid rectangle tells Draw and PartAt that
    // there is no thumb.
    if (fMax <= fMin)
        return BRect();
    float start = Along(ArrowRect(true).RightBottom()) + 1;
    float end = Along(ArrowRect(false).LeftTop());
    float track = end - start;
    float thumb = std::clamp(track * (fProportion > 0 ? fProportion : 0.1f), kMinThumb, track);
    if (track <= 0 || thumb >= track)
        return BRect();
    // The value's share of the range becomes the same share of the free track. With a track of
    // 100, a thumb of 25 and a range of 0 to 300, the value 100 puts the thumb 25 pixels past the
    // first arrow.
    float at = start + std::round((fValue - fMin) / (fMax - fMin) * (track - thumb));
    BRect bounds = Bounds();
    if (fOrientation == B_VERTICAL)
        return BRect(bounds.left, at, bounds.right, at + thumb - 1);
    return BRect(at, bounds.top, at + thumb - 1, bounds.bottom);
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const
{
    // The arrows are tested first and so are found even when there is no thumb; the rest of the
    // bar then counts as no part at all.
    if (ArrowRect(true).Contains(where))
        return Part::DecrementArrow;
    if (ArrowRect(false).Contains(where))
        return Part::IncrementArrow;
    BRect thumb = ThumbRect();
    if (!thumb.IsValid())
        return Part::None;
    if (thumb.Contains(where))
        return Part::Thumb;
    return Along(where) < Along(thumb.LeftTop()) ? Part::TrackBefore : Part::TrackAfter;
}

void BScrollBar::Draw(BRect)
{
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    rgb_color shadow = tint_color(panel, B_DARKEN_3_TINT);
    DrawArrow(ArrowRect(true), true);
    DrawArrow(ArrowRect(false), false);
    BRect thumb = ThumbRect();
    if (!thumb.IsValid())
        return;
    SetHighColor(panel);
    FillRect(thumb);
    SetHighColor(shadow);
    StrokeRect(thumb);
}

void BScrollBar::DrawArrow(BRect frame, bool decrement)
{
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    SetHighColor(panel);
    FillRect(frame);
    SetHighColor(tint_color(panel, B_DARKEN_3_TINT));
    StrokeRect(frame);
    // A small triangle pointing the way the arrow scrolls, drawn line by line.
    SetHighColor(fMax > fMin ? make_color(0, 0, 0) : tint_color(panel, B_DARKEN_2_TINT));
    BPoint centre = frame.Center();
    for (float i = 0; i < 4; i++) {
        // The half widths run 0, 1, 2, 3 for the decrement arrow, giving lines of 1, 3, 5 and 7
        // pixels; the increment arrow takes them in reverse.
        float half = decrement ? i : 3 - i;
        if (fOrientation == B_VERTICAL) {
            float y = std::floor(centre.y) - 1 + i;
            StrokeLine(BPoint(std::floor(centre.x) - half, y), BPoint(std::floor(centre.x) + half, y));
        } else {
            float x = std::floor(centre.x) - 1 + i;
            StrokeLine(BPoint(x, std::floor(centre.y) - half), BPoint(x, std::floor(centre.y) + half));
        }
    }
}

void BScrollBar::MouseDown(BPoint where)
{
    fPressed = PartAt(where);
    switch (fPressed) {
    case Part::DecrementArrow: SetValue(fValue - fSmallStep); break;
    case Part::IncrementArrow: SetValue(fValue + fSmallStep); break;
    case Part::TrackBefore: SetValue(fValue - fBigStep); break;
    case Part::TrackAfter: SetValue(fValue + fBigStep); break;
    case Part::Thumb:
        // A drag is measured from this spot and value, not from the previous move, so rounding in
        // SetValue does not add up along the way.
        fDragFrom = Along(where);
        fDragValue = fValue;
        break;
    case Part::None: return;
    }
    // Keeps the pointer's events coming to the bar until the release, even when a drag strays
    // outside it.
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fPressed != Part::Thumb)
        return;
    BRect thumb = ThumbRect();
    float start = Along(ArrowRect(true).RightBottom()) + 1;
    float end = Along(ArrowRect(false).LeftTop());
    // The pixels the thumb can move, which makes the next step the inverse of ThumbRect. With a
    // travel of 75 and a range of 0 to 300, a drag of 10 pixels changes the value by 40.
    float travel = end - start - (Along(thumb.RightBottom()) - Along(thumb.LeftTop()) + 1);
    if (travel <= 0)
        return;
    SetValue(fDragValue + (Along(where) - fDragFrom) * (fMax - fMin) / travel);
}

void BScrollBar::MouseUp(BPoint)
{
    fPressed = Part::None;
}

void BScrollBar::MessageReceived(BMessage* message)
{
    if (message->what != B_MOUSE_WHEEL_CHANGED) {
        BView::MessageReceived(message);
        return;
    }
    float dx = 0, dy = 0;
    message->FindFloat("be:wheel_delta_x", &dx);
    message->FindFloat("be:wheel_delta_y", &dy);
    float delta = fOrientation == B_VERTICAL ? dy : dx;
    // Without a vertical bar beside it, a horizontal bar takes the usual wheel.
    if (fOrientation == B_HORIZONTAL && delta == 0
        && (fTarget == nullptr || fTarget->ScrollBar(B_VERTICAL) == nullptr))
        delta = dy;
    // With the default small step of 1, a notch of 1 adds 3 to the value and a notch of -1 takes 3
    // away, within the range.
    if (delta != 0)
        SetValue(fValue + delta * kWheelSteps * fSmallStep);
}
