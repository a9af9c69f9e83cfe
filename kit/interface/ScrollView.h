#pragma once

#include <interface/InterfaceDefs.h>
#include <interface/View.h>

class BScrollBar;

// A frame around one target view, with a vertical and a horizontal bar that
// scroll it. The scroll view takes the target's place: its frame is the
// target's grown by the border and the bars, and the target sits inside.
class BScrollView : public BView {
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = 0, bool horizontal = false, bool vertical = false,
        border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    // Puts another view in the target's place, fitted to it, and aims the bars
    // at it. The old target is taken out, not deleted: it belongs to the caller
    // again.
    void SetTarget(BView* target);
    BView* Target() const { return fTarget; }
    BScrollBar* ScrollBar(orientation direction) const;
    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

    void Draw(BRect updateRect) override;

private:
    float BorderWidth() const;
    // Where the target goes, in this view's coordinates.
    BRect TargetSlot() const;

    BView* fTarget = nullptr;
    BScrollBar* fHorizontal = nullptr;
    BScrollBar* fVertical = nullptr;
    border_style fBorder;
};
