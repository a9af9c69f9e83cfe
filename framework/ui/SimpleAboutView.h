#pragma once

#include "framework/ui/TVLAboutView.h"

class BButton;
class TAppInfoView;

// An About view of an application-information view and an OK button centred
// 15 pixels below it.
class TSimpleAboutView : public TTVLAboutView {
public:
    // Makes a plain information view when info is null.
    TSimpleAboutView(BRect frame, TAppInfoView* info);
    ~TSimpleAboutView() override = default;

    void AllAttached() override;
    std::string AppName() const override;
    status_t SetAppInfo(const char* name, const char* version, const char* author) override;
    status_t SetIAPRef(tovali::TInterAppPrefs* prefs) override;
    status_t SetLLTRef(TLLT* table) override;
    // Rewrites the user lines as well: a change of the user's name or number
    // shows at once.
    status_t Update() override;
    void SetViewLabel();

    TAppInfoView* InfoView() const { return fInfo; }

private:
    BButton* fButtonOK;
    TAppInfoView* fInfo;
};
