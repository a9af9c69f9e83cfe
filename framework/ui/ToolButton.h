#pragma once

#include <array>
#include <interface/Control.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/ToolTip.h"

class BBitmap;
class TToolBar;

// An image button of a tool bar. From its normal image it makes the pictures of
// its other states (on, disabled, disabled and on, under the pointer); it pushes
// or toggles, joins a radio group bounded by the bar's separators, and shows a
// tool tip while the pointer rests on it.
class TToolButton : public BControl {
public:
    enum { kNormal = 0, kOn, kDisabled, kDisabledOn, kUnderPointer, kStateCount };
    enum : uint32 { kPush = 0, kToggle = 1 };

    // Takes the images (either may be null) and the message.
    TToolButton(BRect frame, const char* name, BBitmap* normal, BBitmap* on, BMessage* message,
        uint32 behavior);
    ~TToolButton() override;

    virtual void SetBehavior(uint32 behavior);
    uint32 Behavior() const { return fBehavior; }
    virtual void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    void SetValue(int32 value) override;

    void AdjustSize();
    // -1 for an index outside the states; takes the image.
    int32 SetImage(int32 index, BBitmap* image);
    const BBitmap* Image(int32 index) const;
    void SetDefaultImages();
    void ClearImages();
    static void ConvertTransparentCopy(const BBitmap* source, BBitmap** copy, const rgb_color& color);
    static void ConvertFilledCopy(const BBitmap* source, BBitmap** copy, const rgb_color& color);

    void SetTip(const std::string& tip) { fToolTip.SetTip(tip); }
    std::string Tip() const { return fToolTip.Tip(); }
    TToolTip* ToolTip() { return &fToolTip; }

    void GetBrothers(std::vector<TToolButton*>* out) const;
    TToolBar* ToolBar() const { return fToolBar; }
    void SetToolBar(TToolBar* bar) { fToolBar = bar; }

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void WindowActivated(bool active) override;

private:
    int32 DrawnState() const;
    void DrawFrame(bool sunken);
    void SetUnderPointer(bool under);

    bool fPressed = false;
    bool fUnderPointer = false;
    bool fRadioMode = false;
    uint32 fBehavior;
    std::array<std::unique_ptr<BBitmap>, kStateCount> fImages;
    TToolBar* fToolBar = nullptr;
    TToolTip fToolTip{nullptr};
};
