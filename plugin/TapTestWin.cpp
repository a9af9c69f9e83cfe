/*
 * Wraps the tap test view in a dialog window sized to fit it and ties the test's start and cancel
 * to the window's.
 */
#include "plugin/TapTestWin.h"

#include "framework/LLT.h"
#include "plugin/TapTestView.h"
#include "core/Language.h"

TTapTestWin::TTapTestWin(BRect frame)
    : TTVLDlgWin(frame, "", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fView(new TTapTestView(frame.OffsetToCopy(0, 0)))
{
    ResizeTo(fView->Frame().Width(), fView->Frame().Height());
    AddMainChild(fView);
}

bool TTapTestWin::QuitRequested()
{
    // The close box cancels; a quit at the add-on's end goes through.
    if (CurrentMessage() != nullptr)
        fView->ButtonCancelClicked();
    return TTVLDlgWin::QuitRequested();
}

void TTapTestWin::Appear()
{
    if (!Lock())
        return;
    SetTitle(gLLT->Text("Tap_Win_Title"));
    // Asked before the base class brings the window up; a test already on screen goes on
    // undisturbed when Appear is called again.
    if (IsHidden())
        fView->Begin();
    TTVLDlgWin::Appear();
    Unlock();
}
