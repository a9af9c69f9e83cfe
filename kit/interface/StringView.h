#pragma once

#include <string>
#include <interface/View.h>

// One line of text on the view colour, in the high colour, aligned in the
// frame. Archives "_text" and "_align".
class BStringView : public BView {
public:
    BStringView(BRect frame, const char* name, const char* text,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    explicit BStringView(BMessage* archive);
    ~BStringView() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlign; }

    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;

private:
    std::string fText;
    alignment fAlign = B_ALIGN_LEFT;
};
