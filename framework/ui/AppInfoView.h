#pragma once

#include <memory>
#include <string>

#include "framework/ui/TVLDlgView.h"

class BBitmap;
class BStringView;
class TLLT;
namespace tovali {
class TInterAppPrefs;
}

// The upper part of an About window: the application's icon, name, version and
// author line, and below a separator the name and number under which the user
// is known to the maker, taken from the common preferences. 320 by 166.
class TAppInfoView : public TTVLDlgView {
public:
    explicit TAppInfoView(BRect frame);
    ~TAppInfoView() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    virtual status_t Update();

    // -1, nothing changed, when the view's window cannot be locked.
    status_t SetAppInfo(const char* name, const char* version, const char* author);
    void SetViewLabel();
    void SetZenvioInfo();
    void SetLLTRef(TLLT* table);
    void SetIAPRef(tovali::TInterAppPrefs* prefs);
    std::string AppName() const;

    // Shows this icon (32 by 32, colour-mapped) in place of the application's.
    void SetIcon(std::unique_ptr<BBitmap> icon);
    // Formats a user number as the window shows it: up to ten bytes, a hyphen
    // after the fifth.
    static std::string FormatUserNumber(const std::string& number);

private:
    void LoadAppIcon();

    BStringView* fAppName;
    BStringView* fVersion;
    BStringView* fAuthor;
    BStringView* fUsedBy;
    BStringView* fUserName;
    BStringView* fUserNumber;
    std::unique_ptr<BBitmap> fIcon;
    tovali::TInterAppPrefs* fPrefs = nullptr;
    TLLT* fLLT = nullptr;
};
