/*
 * Wraps a target in a border and optional scroll bars. The constructor sizes the view from the
 * target's frame, creates the bars without a target, and leaves the rest to SetTarget. That method
 * releases the old target, then fits the new one into TargetSlot, links the bars to it and adds it
 * as a child.
 */
#include <interface/ScrollView.h>

#include <tuple>
#include <interface/ScrollBar.h>

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
    bool horizontal, bool vertical, border_style border)
    : BView(BRect(), name, resizingMode, flags), fTarget(target), fBorder(border)
{
    float inset = BorderWidth();
    BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
    // The negative inset grows the frame. With a border of 2 and no bars, a target from 10 to 109
    // gives a view from 8 to 111, and TargetSlot leads back to the target's old place.
    frame.InsetBy(-inset, -inset);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    MoveTo(frame.LeftTop());
    ResizeTo(frame.Width(), frame.Height());

    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));

    BRect bounds = Bounds();
    // The last column and row left to the target. The bars begin one pixel beyond, and where there
    // are two, neither covers the corner between them.
    float right = bounds.right - inset - (vertical ? B_V_SCROLL_BAR_WIDTH : 0);
    float bottom = bounds.bottom - inset - (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0);
    if (vertical) {
        fVertical = new BScrollBar(BRect(right + 1, inset, bounds.right - inset, bottom), "_VSB_",
            nullptr, 0, 0, B_VERTICAL);
        AddChild(fVertical);
    }
    if (horizontal) {
        fHorizontal = new BScrollBar(BRect(inset, bottom + 1, right, bounds.bottom - inset),
            "_HSB_", nullptr, 0, 0, B_HORIZONTAL);
        AddChild(fHorizontal);
    }
    // The initializer has already stored the target, and SetTarget returns at once for a target it
    // already has. Clearing the field makes the call below do its work.
    fTarget = nullptr;
    SetTarget(target);
}

BScrollView::~BScrollView() = default;

float BScrollView::BorderWidth() const
{
    switch (fBorder) {
    case B_FANCY_BORDER: return 2;
    case B_PLAIN_BORDER: return 1;
    default: return 0;
    }
}

BRect BScrollView::TargetSlot() const
{
    float inset = BorderWidth();
    BRect slot = Bounds().InsetByCopy(inset, inset);
    if (fVertical != nullptr)
        slot.right -= B_V_SCROLL_BAR_WIDTH;
    if (fHorizontal != nullptr)
        slot.bottom -= B_H_SCROLL_BAR_HEIGHT;
    return slot;
}

void BScrollView::SetTarget(BView* target)
{
    if (target == fTarget)
        return;
    if (fTarget != nullptr) {
        // The bars let go first, so they hold no pointer to a view that the caller may delete once
        // it is removed.
        for (BScrollBar* bar : {fVertical, fHorizontal})
            if (bar != nullptr)
                bar->SetTarget(nullptr);
        RemoveChild(fTarget);
    }
    fTarget = target;
    if (target == nullptr)
        return;
    // A view has one parent at a time, so the target leaves its present one before it is added
    // here.
    if (target->Parent() != nullptr)
        target->RemoveSelf();
    BRect slot = TargetSlot();
    target->MoveTo(slot.LeftTop());
    target->ResizeTo(slot.Width(), slot.Height());
    for (BScrollBar* bar : {fVertical, fHorizontal})
        if (bar != nullptr)
            bar->SetTarget(target);
    // The target goes in front of the bars in the child order, at index 0.
    AddChild(target, ChildAt(0));
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
    return direction == B_HORIZONTAL ? fHorizontal : fVertical;
}

void BScrollView::SetBorder(border_style border)
{
    fBorder = border;
    Invalidate();
}

void BScrollView::Draw(BRect)
{
    BRect bounds = Bounds();
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    if (fBorder == B_PLAIN_BORDER) {
        SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
        StrokeRect(bounds);
    } else if (fBorder == B_FANCY_BORDER) {
        // Sunken: dark above and to the left, light below and to the right,
        // twice, so the content looks set into the panel.
        BRect outer = bounds, inner = bounds.InsetByCopy(1, 1);
        for (auto [rect, dark, light] : {std::tuple{outer, B_DARKEN_1_TINT, B_LIGHTEN_2_TINT},
                 std::tuple{inner, B_DARKEN_3_TINT, B_NO_TINT}}) {
            SetHighColor(tint_color(panel, dark));
            StrokeLine(rect.LeftBottom(), rect.LeftTop());
            StrokeLine(rect.RightTop());
            SetHighColor(tint_color(panel, light));
            // The light lines start and stop one pixel short of the dark ones, so the top right
            // and bottom left corners stay dark. A StrokeLine with one point continues from where
            // the last line ended.
            StrokeLine(rect.RightTop() + BPoint(0, 1), rect.RightBottom());
            StrokeLine(rect.LeftBottom() + BPoint(1, 0));
        }
    }
    // With both bars present, the square where they would meet belongs to neither and is filled
    // here.
    if (fVertical != nullptr && fHorizontal != nullptr) {
        SetHighColor(panel);
        BRect slot = TargetSlot();
        FillRect(BRect(slot.right + 1, slot.bottom + 1, fVertical->Frame().right,
            fHorizontal->Frame().bottom));
    }
}
