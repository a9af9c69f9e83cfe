#pragma once

#include <interface/Control.h>

// A box the user ticks and clears; each completed press toggles the value and
// invokes.
class BCheckBox : public BControl {
public:
    BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BCheckBox(BMessage* archive);
    ~BCheckBox() override;

    static BArchivable* Instantiate(BMessage* from);

    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;

protected:
    void Clicked() override;
};
