#pragma once

#include <string>
#include <interface/View.h>

// A frame around a group of views, with an optional label in its top edge.
// Archives "_style" and "_label".
class BBox : public BView {
public:
    BBox(BRect frame, const char* name = nullptr,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
        border_style border = B_FANCY_BORDER);
    explicit BBox(BMessage* archive);
    ~BBox() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    virtual void SetBorder(border_style border);
    border_style Border() const { return fBorder; }
    void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }

    void Draw(BRect updateRect) override;
    void FrameResized(float width, float height) override;

private:
    border_style fBorder;
    std::string fLabel;
};
