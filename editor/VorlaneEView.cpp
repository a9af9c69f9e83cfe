#include "editor/VorlaneEView.h"

#include <algorithm>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <interface/InterfaceDefs.h>
#include <interface/ScrollView.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <string>

#include "editor/DocumentTagEdit.h"
#include "editor/FreeEditView.h"
#include "editor/TagInputView.h"
#include "framework/LLT.h"
#include "plugin/AppConstants.h"
#include "plugin/ExitState.h"
#include "plugin/Language.h"
#include "plugin/MessageCodes.h"
#include "plugin/Pref.h"
#include "plugin/VorlaneShared.h"

namespace {

constexpr bigtime_t kPlayerPollInterval = 100000;
// The edit views leave room for the scroll view's bars and the status bar.
constexpr float kEditRightMargin = 14;
constexpr float kEditBottomMargin = 28;
constexpr float kStatusBarHeight = 14;
// A shown edit view fills the scroll view inside its border and bars.
constexpr float kScrollInset = 18;

BRect edit_view_frame(BRect bounds)
{
    return BRect(0, 0, bounds.right - kEditRightMargin, bounds.bottom - kEditBottomMargin);
}

std::string lang(const std::string& key)
{
    return gLLT->Text(key.c_str());
}

} // namespace

TVorlaneEView::TVorlaneEView(BRect frame)
    : TTVLView(frame, "VorlaneEditorView", B_FOLLOW_ALL, B_WILL_DRAW | B_FRAME_EVENTS),
      fFrontEnd(false, kPlayerPollInterval)
{
    BRect editFrame = edit_view_frame(Bounds());
    fTagInputView = std::make_unique<TTagInputView>(editFrame, &fFrontEnd);
    fFreeEditView = std::make_unique<TFreeEditView>(editFrame);
    fCurEditView = fTagInputView.get();
    fCurEditIntf = fTagInputView.get();
    fScrollView = new BScrollView("ScrlView", fTagInputView.get(), B_FOLLOW_ALL,
        B_WILL_DRAW | B_NAVIGABLE_JUMP | B_FRAME_EVENTS, true, true, B_FANCY_BORDER);
    AddChild(fScrollView);
    BRect bounds = Bounds();
    fStatusBar = new BStringView(BRect(0, bounds.bottom - (kStatusBarHeight - 1),
        bounds.right - kEditRightMargin, bounds.bottom + 1), "StatusBar", "",
        B_FOLLOW_LEFT | B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
    AddChild(fStatusBar);
    fFrontEnd.Start();
}

TVorlaneEView::~TVorlaneEView()
{
    // The shown edit view leaves the scroll view, which would delete it as a
    // child; this view owns both.
    fScrollView->SetTarget(nullptr);
}

void TVorlaneEView::AttachedToWindow()
{
    TTVLView::AttachedToWindow();
    fLyricsInfo.crType = kCRTypeLF;
    fLyricsInfo.encoding = kEncodingUTF8;
    SetMode(gExitState->mode);
    CreateNewLyrics();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
    SetWinTitle();
    BMessage refresh(kMsgRefreshPlayerInfo);
    fRefreshTimer = std::make_unique<BMessageRunner>(BMessenger(this), &refresh,
        gPref->timerInterval);
}

void TVorlaneEView::AllAttached()
{
    TTVLView::AllAttached();
    // The edit views are in the window only now, ready for the focus.
    fCurEditView->MakeFocus();
    fStatusBar->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    fStatusBar->Invalidate();
}

void TVorlaneEView::DetachedFromWindow()
{
    fRefreshTimer.reset();
    TTVLView::DetachedFromWindow();
}

void TVorlaneEView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMsgSetMode:
        MItemModeClicked(message);
        break;
    case kMsgRefreshPlayerInfo:
        RefreshOrbeatInfoRqtd();
        break;
    case kMsgStatusBarText:
        SetStatBarStrRqtd(message);
        break;
    case kMsgDefaultStatusBar:
        ExpDefaultStatBarRqtd();
        break;
    case kMsgAppearanceChanged:
        PrefAppearanceChanged();
        break;
    case kMsgLanguageChanged:
        LanguageChanged();
        break;
    case kMsgFineTimeTagInput:
        FineTimeTagRqtd(message);
        break;
    default:
        TTVLView::MessageReceived(message);
        break;
    }
}

void TVorlaneEView::SetStatBarStr(const char* text)
{
    std::string line = " [" + fCurEditIntf->StatBarSymbol() + "] "
        + lang("StatBarSymbol_Encoding_" + std::to_string(fLyricsInfo.encoding)) + " <"
        + lang("StatBarSymbol_CR_Type_" + std::to_string(fLyricsInfo.crType)) + ">";
    if (text != nullptr)
        line += std::string("   ") + text;
    fStatusBar->SetText(line.c_str());
    if (Window() != nullptr)
        Window()->UpdateIfNeeded();
}

void TVorlaneEView::SetWinTitle()
{
    if (Window() == nullptr)
        return;
    std::string name = fLyricsInfo.ref.name == nullptr ? lang("New_Lyrics")
                                                       : std::string(fLyricsInfo.ref.name);
    Window()->SetTitle((name + " - " + gAppName).c_str());
}

status_t TVorlaneEView::SetMode(long mode)
{
    // A stored mode outside the three (a damaged state file) shows extended
    // tag input, the first mode.
    if (mode != kModeTagInputStd && mode != kModeFreeEdit)
        mode = kModeTagInputExt;
    if (mode == kModeFreeEdit) {
        fCurEditView = fFreeEditView.get();
        fCurEditIntf = fFreeEditView.get();
    } else {
        fCurEditView = fTagInputView.get();
        fCurEditIntf = fTagInputView.get();
    }
    fScrollView->SetTarget(fCurEditView);
    BRect scrollBounds = fScrollView->Bounds();
    fCurEditView->ResizeTo(scrollBounds.right - kScrollInset, scrollBounds.bottom - kScrollInset);
    fCurEditView->MakeFocus();
    fCurEditIntf->SetMode(mode);
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
    if (Window() != nullptr) {
        BMessage changed(kMsgModeChanged);
        changed.AddInt32("Mode", int32(mode));
        Window()->PostMessage(&changed);
    }
    return B_OK;
}

void TVorlaneEView::CreateNewLyrics()
{
    fCurEditIntf->Clear();
    fCurEditIntf->SetLines({""});
    fCurEditIntf->SetCurLine(0);
    fLyricsInfo.crType = gPref->writeCRType;
    fLyricsInfo.encoding = gPref->writeEncoding;
    fLyricsInfo.ref = entry_ref();
}

void TVorlaneEView::MItemModeClicked(BMessage* message)
{
    int32 mode = 0;
    if (message->FindInt32("Mode", &mode) != B_OK)
        return;
    std::list<std::string> lines;
    fCurEditIntf->GetLines(&lines);
    bool modified = fCurEditIntf->IsModified();
    long line = std::min(std::max(fCurEditIntf->CurLine(), 0L), long(lines.size()) - 1);
    SetMode(mode);
    fCurEditIntf->SetLines(lines);
    fCurEditIntf->SetModified(modified);
    fCurEditIntf->SetCurLine(line);
}

void TVorlaneEView::RefreshOrbeatInfoRqtd()
{
    fFrontEnd.UpdateInfo();
}

void TVorlaneEView::SetStatBarStrRqtd(BMessage* message)
{
    const char* text = nullptr;
    if (message->FindString("StatBarStr", &text) == B_OK)
        SetStatBarStr(text);
}

void TVorlaneEView::ExpDefaultStatBarRqtd()
{
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
}

void TVorlaneEView::PrefAppearanceChanged()
{
    fCurEditIntf->SetAppearance();
}

void TVorlaneEView::LanguageChanged()
{
    SetWinTitle();
    SetStatBarStr(fCurEditIntf->DefaultStatBarStr().c_str());
}

void TVorlaneEView::FineTimeTagRqtd(BMessage* message)
{
    const char* typed = nullptr;
    if (message->FindString("_SmplIptData", &typed) != B_OK)
        return;
    std::list<std::string> lines;
    fCurEditIntf->GetLines(&lines);
    long line = fCurEditIntf->CurLine();
    TTagEditResult result = shift_all_tags(&lines, parse_shift_amount(typed));
    fCurEditIntf->SetLines(lines);
    fCurEditIntf->SetCurLine(line);
    fCurEditIntf->SetModified(true);
    SetStatBarStr(result.status.Compose(*gLLT).c_str());
}
