#pragma once

#include <string>

#include "framework/ui/SimpleInputView.h"
#include "framework/ui/TVLDlgWin.h"

// The result message of a one-field dialog, unless its owner sets another.
constexpr uint32 kSimpleInputResult = '_sdc';

// A ready-made one-field dialog, 250 by 75, made once and shown with Appear each
// time it is needed. The close box cancels. Other threads may call its
// operations: each locks the window first and does nothing when it cannot.
class TSimpleInputWin : public TTVLDlgWin {
public:
    TSimpleInputWin(BRect frame, const char* title);
    ~TSimpleInputWin() override = default;

    bool QuitRequested() override;
    // Focuses the field (its text selected), then shows or activates.
    void Appear() override;

    // A copy of the field's text: a pointer into it would not outlive the lock.
    std::string Data();
    void SetData(const char* text);
    void SetDataLabel(const char* label);
    void SetButtonLabel(int32 button, const char* label);

private:
    TSimpleInputView* fInput;
};
