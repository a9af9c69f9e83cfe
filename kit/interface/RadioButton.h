#pragma once

#include <interface/Control.h>

// One choice of a group: the radio buttons that share a parent view. Turning
// one on turns the others of its group off.
class BRadioButton : public BControl {
public:
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BRadioButton(BMessage* archive);
    ~BRadioButton() override;

    static BArchivable* Instantiate(BMessage* from);

    void SetValue(int32 value) override;
    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;

protected:
    void Clicked() override;
};
