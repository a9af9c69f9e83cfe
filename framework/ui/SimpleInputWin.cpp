/*
 * Wraps the one-field view in a window whose Appear, data and label methods lock the looper around
 * their work, so other threads can call them; when the lock fails they do nothing or return an
 * empty text.
 */
#include "framework/ui/SimpleInputWin.h"

#include <app/Message.h>

TSimpleInputWin::TSimpleInputWin(BRect frame, const char* title)
    : TTVLDlgWin(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fInput(new TSimpleInputView(frame.OffsetToCopy(0, 0)))
{
    ResizeTo(fInput->Frame().Width(), fInput->Frame().Height());
    AddMainChild(fInput);
    SetMessage(new BMessage(kSimpleInputResult));
}

bool TSimpleInputWin::QuitRequested()
{
    // Closing counts as Cancel, so the last accepted text is back before the base class answers.
    fInput->ButtonCancelClicked();
    return TTVLDlgWin::QuitRequested();
}

void TSimpleInputWin::Appear()
{
    if (!Lock())
        return;
    fInput->SelectAllData();
    TTVLDlgWin::Appear();
    Unlock();
}

std::string TSimpleInputWin::Data()
{
    if (!Lock())
        return "";
    // Copied while locked, as the field's own text may change once the lock is released.
    std::string text = fInput->Data();
    Unlock();
    return text;
}

void TSimpleInputWin::SetData(const char* text)
{
    if (Lock()) {
        fInput->SetData(text);
        Unlock();
    }
}

void TSimpleInputWin::SetDataLabel(const char* label)
{
    if (Lock()) {
        fInput->SetDataLabel(label);
        Unlock();
    }
}

void TSimpleInputWin::SetButtonLabel(int32 button, const char* label)
{
    if (Lock()) {
        fInput->SetButtonLabel(button, label);
        Unlock();
    }
}
