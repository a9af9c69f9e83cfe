#pragma once

#include "framework/ui/TVLDlgWin.h"

class TLLT;
class TTVLAboutView;
namespace tovali {
class TInterAppPrefs;
}

// The About window every application of the maker shows: one About view, to
// which it forwards the application's texts, the common preferences and the
// language table; titled from the table and the application's name.
class TTVLAboutWin : public TTVLDlgWin {
public:
    // Makes a simple About view when view is null.
    TTVLAboutWin(BRect frame, TTVLAboutView* view);
    ~TTVLAboutWin() override = default;

    void MessageReceived(BMessage* message) override;
    virtual status_t SetLLTRef(TLLT* table);
    virtual status_t Update();
    status_t SetIAPRef(tovali::TInterAppPrefs* prefs);
    status_t SetAppInfo(const char* name, const char* version, const char* author);
    void SetWinTitle();

    TTVLAboutView* AboutView() const { return fView; }

private:
    TLLT* fLLT = nullptr;
    TTVLAboutView* fView;
};
