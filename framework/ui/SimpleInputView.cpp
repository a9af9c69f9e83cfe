/*
 * Runs a one-field dialog whose two buttons send their messages to this view. OK puts the text
 * into the window's message, invokes it and remembers the text in fAccepted; Cancel hides the
 * window and restores fAccepted. OK has an effect only inside a TTVLDlgWin.
 */
#include "framework/ui/SimpleInputView.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/TextControl.h>
#include <interface/TextEntry.h>
#include <interface/Window.h>

#include "framework/ui/ControlHelpers.h"
#include "framework/ui/TVLDlgWin.h"

namespace {

constexpr float kWidth = 250;
constexpr float kHeight = 75;
constexpr float kButtonGap = 10;
constexpr float kFieldDivider = 34;

} // namespace

TSimpleInputView::TSimpleInputView(BRect frame)
    : TTVLDlgView(frame, "SimpleInputView", B_FOLLOW_NONE, B_WILL_DRAW),
      fDefault(new BButton(BRect(160, 40, 240, 64), "ButtonDefault", "",
          new BMessage(kSimpleInputOK), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM)),
      fCancel(new BButton(BRect(70, 40, 150, 64), "ButtonCancel", "",
          new BMessage(kSimpleInputCancel), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM)),
      fData(new BTextControl(BRect(10, 10, 240, 29), "TxtCtrlData", "", "", nullptr,
          B_FOLLOW_LEFT_RIGHT))
{
    ResizeTo(kWidth, kHeight);
    fData->SetDivider(kFieldDivider);
    AddChild(fData);
    AddChild(fCancel);
    AddChild(fDefault);
}

void TSimpleInputView::AttachedToWindow()
{
    TTVLDlgView::AttachedToWindow();
    fDefault->SetTarget(this);
    fCancel->SetTarget(this);
}

void TSimpleInputView::AllAttached()
{
    // The children know their window only once all of them are attached.
    TTVLDlgView::AllAttached();
    fDefault->MakeDefault(true);
    fData->MakeFocus();
}

void TSimpleInputView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kSimpleInputOK:
        ButtonDefaultClicked();
        break;
    case kSimpleInputCancel:
        ButtonCancelClicked();
        break;
    default:
        TTVLDlgView::MessageReceived(message);
    }
}

void TSimpleInputView::ShortCutDown(int32 rawChar, int32 key)
{
    if (rawChar == B_ESCAPE)
        tovali::click_button(fCancel);
    else
        TTVLDlgView::ShortCutDown(rawChar, key);
}

void TSimpleInputView::ButtonDefaultClicked()
{
    auto* window = dynamic_cast<TTVLDlgWin*>(Window());
    if (window == nullptr)
        return;
    // A window without a message is still invoked, but no text is added. The old text is removed
    // first, since AddString would append a second value and a plain lookup would keep finding the
    // first.
    if (BMessage* result = window->Message()) {
        result->RemoveName(kSimpleInputData);
        result->AddString(kSimpleInputData, fData->Text());
    }
    window->Invoke();
    window->Hide();
    fAccepted = fData->Text();
}

void TSimpleInputView::ButtonCancelClicked()
{
    // Hide calls nest, and a quit request can arrive while the window is already hidden, so a
    // second Hide is avoided.
    if (Window() != nullptr && !Window()->IsHidden())
        Window()->Hide();
    // SetData does not touch fAccepted, so this returns to the text of the last OK, or to an empty
    // field before the first one.
    fData->SetText(fAccepted.c_str());
}

const char* TSimpleInputView::Data() const
{
    return fData->Text();
}

void TSimpleInputView::SetData(const char* text)
{
    fData->SetText(text);
}

void TSimpleInputView::SetDataLabel(const char* label)
{
    fData->SetLabel(label);
    tovali::adjust_txtctrl_width(fData);
}

void TSimpleInputView::SelectAllData()
{
    // A field that has the focus already keeps its selection when focused again.
    fData->MakeFocus();
    fData->TextView()->SelectAll();
}

void TSimpleInputView::SetButtonLabel(int32 button, const char* label)
{
    BButton* labelled = button == kSimpleInputCancelButton ? fCancel : fDefault;
    labelled->SetLabel(label);
    tovali::adjust_button_width(labelled);
    // Runs last because it reads the width just fitted.
    AdjustButtonArrange();
}

void TSimpleInputView::AdjustButtonArrange()
{
    // With the right edge at 250 and both buttons 80 wide, the default button goes to 250 - 80 -
    // 10 = 160 and Cancel to 160 - 80 - 10 = 70. Cancel is placed from the default button, so that
    // one moves first.
    float right = Bounds().right;
    fDefault->MoveTo(right - fDefault->Bounds().Width() - kButtonGap, fDefault->Frame().top);
    fCancel->MoveTo(fDefault->Frame().left - fCancel->Bounds().Width() - kButtonGap,
        fCancel->Frame().top);
}
