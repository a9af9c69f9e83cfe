/*
 * Stacks an information view and an OK button, and forwards name, preferences and text-table calls
 * to the information view. The view sizes itself around both in the constructor, and the button
 * has no label until a text table is set.
 */
#include "framework/ui/SimpleAboutView.h"

#include <app/Message.h>
#include <interface/Button.h>
#include <interface/Window.h>

#include "framework/LLT.h"
#include "framework/ui/AppInfoView.h"
#include "framework/ui/SimpleInputView.h"
#include "framework/ui/ViewWindowLock.h"

TSimpleAboutView::TSimpleAboutView(BRect frame, TAppInfoView* info)
    : TTVLAboutView(frame),
      fButtonOK(new BButton(BRect(125, 180, 195, 205), "ButtonOK", "", new BMessage(kSimpleInputOK),
          B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)),
      fInfo(info != nullptr ? info : new TAppInfoView(BRect(0, 0, 1, 1)))
{
    AddChild(fInfo);
    AddChild(fButtonOK);
    BRect infoFrame = fInfo->Frame();
    // With an information view ending at x 300 and a button 70 wide, the button starts at (300 -
    // 70) * 0.5 = 115.
    fButtonOK->MoveTo((infoFrame.right - fButtonOK->Bounds().right) * 0.5f, infoFrame.bottom + 15);
    ResizeTo(infoFrame.right, fButtonOK->Frame().bottom + 10);
}

void TSimpleAboutView::AllAttached()
{
    fButtonOK->MakeFocus(true);
    fButtonOK->SetTarget(this);
    Window()->SetDefaultButton(fButtonOK);
}

std::string TSimpleAboutView::AppName() const
{
    return fInfo->AppName();
}

status_t TSimpleAboutView::SetAppInfo(const char* name, const char* version, const char* author)
{
    return fInfo->SetAppInfo(name, version, author);
}

status_t TSimpleAboutView::SetIAPRef(tovali::TInterAppPrefs* prefs)
{
    TTVLAboutView::SetIAPRef(prefs);
    fInfo->SetIAPRef(prefs);
    return B_OK;
}

status_t TSimpleAboutView::SetLLTRef(TLLT* table)
{
    TTVLAboutView::SetLLTRef(table);
    // SetViewLabel reads fLLT and does nothing while it is null, so the base call has to come
    // first.
    SetViewLabel();
    fInfo->SetLLTRef(table);
    return B_OK;
}

status_t TSimpleAboutView::Update()
{
    return fInfo->Update();
}

void TSimpleAboutView::SetViewLabel()
{
    if (fLLT == nullptr)
        return;
    TViewWindowLock lock(this);
    fButtonOK->SetLabel(fLLT->Text("About_Win_Button_OK"));
}
