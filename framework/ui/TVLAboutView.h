#pragma once

#include <string>

#include "framework/ui/TVLDlgView.h"

class TLLT;
namespace tovali {
class TInterAppPrefs;
}

// The main view of an About window: it is given the application's texts, the
// common preferences and the language table, and OK or Cancel hide its window.
class TTVLAboutView : public TTVLDlgView {
public:
    explicit TTVLAboutView(BRect frame);
    ~TTVLAboutView() override = default;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override {}
    void AllAttached() override {}

    virtual std::string AppName() const = 0;
    virtual status_t SetAppInfo(const char* name, const char* version, const char* author) = 0;
    virtual status_t SetIAPRef(tovali::TInterAppPrefs* prefs);
    virtual status_t SetLLTRef(TLLT* table);
    virtual status_t Update() { return B_OK; }
    virtual void ButtonOKClicked();

protected:
    tovali::TInterAppPrefs* fPrefs = nullptr;
    TLLT* fLLT = nullptr;
};
