/*
 * Shows the application's icon, painted in Draw, above and beside text lines that are child views.
 * The constructor lays everything out with empty texts; SetAppInfo fills the upper lines, while
 * the user lines wait until both SetLLTRef and SetIAPRef have supplied their objects, in either
 * order, as each leads to SetZenvioInfo. Both pointers are borrowed and used again by later
 * refreshes, so they must stay valid that long.
 */
#include "framework/ui/AppInfoView.h"

#include <app/Application.h>
#include <app/Roster.h>
#include <interface/Bitmap.h>
#include <interface/Box.h>
#include <interface/StringView.h>
#include <storage/MimeType.h>

#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "framework/ui/ViewWindowLock.h"

namespace {

constexpr float kWidth = 320;
constexpr float kHeight = 166;
constexpr size_t kNumberPart = 5;

BStringView* text_line(BRect frame, const char* name, alignment align)
{
    auto* line = new BStringView(frame, name, "");
    line->SetAlignment(align);
    return line;
}

} // namespace

TAppInfoView::TAppInfoView(BRect frame)
    : TTVLDlgView(frame, "AppInfoView", B_FOLLOW_NONE, B_WILL_DRAW),
      fAppName(text_line(BRect(50, 20, 230, 32), "StrViewAppName", B_ALIGN_CENTER)),
      fVersion(text_line(BRect(240, 20, 310, 32), "StrViewAppVer", B_ALIGN_CENTER)),
      fAuthor(text_line(BRect(10, 50, 310, 62), "StrViewCright", B_ALIGN_CENTER)),
      fUsedBy(text_line(BRect(10, 90, 310, 102), "StrViewUsedBy", B_ALIGN_LEFT)),
      fUserName(text_line(BRect(10, 115, 310, 127), "StrViewUserName", B_ALIGN_LEFT)),
      fUserNumber(text_line(BRect(10, 140, 310, 152), "StrViewUserNum", B_ALIGN_LEFT))
{
    // The size is fixed whatever the caller's frame says; only the frame's position counts.
    ResizeTo(kWidth, kHeight);
    SetDrawingMode(B_OP_ALPHA);
    SetBlendingMode(B_PIXEL_ALPHA, B_ALPHA_OVERLAY);
    AddChild(fAppName);
    AddChild(fVersion);
    AddChild(fAuthor);
    AddChild(new BBox(BRect(0, 75, 320, 76), "BoxSep1"));
    AddChild(fUsedBy);
    AddChild(fUserName);
    AddChild(fUserNumber);
    AddChild(new BBox(BRect(0, 165, 320, 166), "BoxSep2"));
    LoadAppIcon();
}

// Defined here, where BBitmap is complete: the header only declares it, and the unique_ptr must be
// able to delete it.
TAppInfoView::~TAppInfoView() = default;

// The large icon of the running application's type; none when it has no icon.
void TAppInfoView::LoadAppIcon()
{
    app_info info;
    if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK)
        return;
    // BRect edges are inclusive, so 0 to 31 makes 32 pixels, the size of B_LARGE_ICON.
    auto icon = std::make_unique<BBitmap>(BRect(0, 0, 31, 31), B_CMAP8);
    if (BMimeType(info.signature).GetIcon(icon.get(), B_LARGE_ICON) == B_OK)
        fIcon = std::move(icon);
}

void TAppInfoView::SetIcon(std::unique_ptr<BBitmap> icon)
{
    // Draw runs on the window's thread and reads fIcon, so the swap, which deletes the old bitmap,
    // belongs under the window's lock.
    TViewWindowLock lock(this);
    fIcon = std::move(icon);
    Invalidate();
}

void TAppInfoView::AttachedToWindow()
{
    BView::AttachedToWindow();
}

void TAppInfoView::Draw(BRect)
{
    if (fIcon != nullptr)
        DrawBitmap(fIcon.get(), BPoint(10, 10));
}

status_t TAppInfoView::Update()
{
    SetZenvioInfo();
    return B_OK;
}

status_t TAppInfoView::SetAppInfo(const char* name, const char* version, const char* author)
{
    TViewWindowLock lock(this);
    if (!lock.IsLocked())
        return -1;
    fAppName->SetText(name);
    fVersion->SetText(version);
    fAuthor->SetText(author);
    return B_OK;
}

void TAppInfoView::SetViewLabel()
{
    if (fLLT == nullptr)
        return;
    {
        // This lock ends with the block, before SetZenvioInfo takes its own.
        TViewWindowLock lock(this);
        fUsedBy->SetText(fLLT->Text("About_Win_StrView_Used_By"));
    }
    SetZenvioInfo();
}

std::string TAppInfoView::FormatUserNumber(const std::string& number)
{
    if (number.size() <= kNumberPart)
        return number;
    // "1234567" becomes "12345-67"; bytes past the tenth are dropped.
    return number.substr(0, kNumberPart) + "-" + number.substr(kNumberPart, kNumberPart);
}

void TAppInfoView::SetZenvioInfo()
{
    if (fPrefs == nullptr || fLLT == nullptr)
        return;
    std::string name, number;
    fPrefs->GetString("ZenvioUserName", &name);
    fPrefs->GetString("ZenvioUserNumber", &number);
    name = name.empty() ? fLLT->Text("Zenvio_Info_Unreg_User_Name") : name;
    // The placeholder is shown as it stands; only a stored number gets the hyphen.
    number = number.empty() ? fLLT->Text("Zenvio_Info_Unreg_User_Num") : FormatUserNumber(number);
    TViewWindowLock lock(this);
    fUserName->SetText((fLLT->Text("About_Win_StrView_User_Name") + name).c_str());
    fUserNumber->SetText((fLLT->Text("About_Win_StrView_User_Num") + number).c_str());
}

void TAppInfoView::SetLLTRef(TLLT* table)
{
    fLLT = table;
    SetViewLabel();
}

void TAppInfoView::SetIAPRef(tovali::TInterAppPrefs* prefs)
{
    fPrefs = prefs;
    SetZenvioInfo();
}

std::string TAppInfoView::AppName() const
{
    // No other copy of the name is kept here, so this is empty until SetAppInfo has filled the
    // line.
    return fAppName->Text();
}
