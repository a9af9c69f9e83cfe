#pragma once

#include <string>

#include "framework/ui/TVLDlgView.h"

class BButton;
class BTextControl;

// The buttons of a one-field dialog, numbered as a file panel numbers its own.
enum : int32 {
    kSimpleInputCancelButton = 0,
    kSimpleInputDefaultButton = 1,
};

constexpr uint32 kSimpleInputOK = '_ok';
constexpr uint32 kSimpleInputCancel = '_cnc';
// The field the typed text travels in, in the dialog's result message.
constexpr const char* kSimpleInputData = "_SmplIptData";

// A text field above a cancel and a default button. OK sends the window's message
// with the text and hides; cancel hides and puts back the text last accepted.
class TSimpleInputView : public TTVLDlgView {
public:
    explicit TSimpleInputView(BRect frame);
    ~TSimpleInputView() override = default;

    void AttachedToWindow() override;
    void AllAttached() override;
    void MessageReceived(BMessage* message) override;
    // Escape cancels; everything else as in every dialog.
    void ShortCutDown(int32 rawChar, int32 key) override;

    virtual void ButtonCancelClicked();
    virtual void ButtonDefaultClicked();

    const char* Data() const;
    void SetData(const char* text);
    // Sets the field's label and fits its divider to it.
    void SetDataLabel(const char* label);
    // Focuses the field, which selects all of its text.
    void SelectAllData();
    // Labels and fits one button, then lines both up at the right edge.
    void SetButtonLabel(int32 button, const char* label);
    void AdjustButtonArrange();

private:
    BButton* fDefault;
    BButton* fCancel;
    std::string fAccepted;
    BTextControl* fData;
};
