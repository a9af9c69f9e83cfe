#pragma once

#include <app/Message.h>

#include "framework/ui/TVLDlgView.h"

class BButton;

namespace tovali {

// The view of the common-preferences window: the components (the archived
// editing views of the items every application contributed) stacked from the
// top, and Default, Cancel and OK below them. For each component it keeps the
// confirmed, the shown and the default version, and broadcasts every change.
class TIAPView : public TTVLDlgView {
public:
    static constexpr int32 kConfirmed = 0;
    static constexpr int32 kShown = 1;
    static constexpr int32 kDefault = 2;

    explicit TIAPView(BRect frame);
    ~TIAPView() override = default;

    void MessageReceived(BMessage* message) override;
    // OK is the window's default button, so that Enter confirms.
    void AllAttached() override;
    // Escape cancels, as the Cancel button does.
    void ShortCutDown(int32 rawChar, int32 key) override;

    // Rebuilds a component at top; null when the archive is no view.
    BView* AddComponent(const BMessage& archive, float top);
    // Puts the version at index back into every component and broadcasts it.
    void SetComponents(int32 index);
    void SendMessage(BMessage* message);

    void ButtonOKClicked();
    void ButtonCancelClicked();
    void ButtonDefaultClicked();
    void IAPActivateWindowRqtd();
    void IAPAddComponentsRqtd(BMessage* request);
    void IAPControlChanged(BMessage* change);

    BView* ButtonArea() const { return fButtonArea; }

private:
    bool AddRequestedComponent(const BMessage& request, const char* name, float* width);
    void FitWindow(float width);

    BButton* fButtonCancel;
    BButton* fButtonDefault;
    BButton* fButtonOK;
    BMessage fStore;
    BView* fButtonArea;
    BView* fLastComponent = nullptr;
};

} // namespace tovali
