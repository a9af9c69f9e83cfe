#pragma once

#include <interface/Control.h>

// A push button. A press completed inside it, or Space or Enter while it has
// the focus, invokes it; the window's default button is drawn with a second
// ring and pressed by Enter anywhere in the window.
class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BButton(BMessage* archive);
    ~BButton() override;

    static BArchivable* Instantiate(BMessage* from);

    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const;

    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;
    void DetachedFromWindow() override;

protected:
    void Clicked() override;
};
