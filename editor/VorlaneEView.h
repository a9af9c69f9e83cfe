#pragma once

#include <memory>

#include "editor/EditViewInterface.h"
#include "framework/ui/TVLView.h"
#include "lyrics/LyricsInfo.h"
#include "player/Orbeat_FrontEnd.h"

class BMessageRunner;
class BScrollView;
class BStringView;
class TFreeEditView;
class TTagInputView;

// Document commands the main window passes to the editor view, and what the
// editor view tells its window.
enum : uint32 {
    kMsgNewLyrics = '_new',
    kMsgSetMode = 'mode',
    kMsgRefreshPlayerInfo = 'rcir',
    kMsgModeChanged = 'umcr',
};

// The editor window's controller: it owns the open document, shows it in the
// edit view of the current mode inside a scroll view, keeps the status bar and
// the window title, and polls the player for the tag-input view.
class TVorlaneEView : public TTVLView {
public:
    explicit TVorlaneEView(BRect frame);
    ~TVorlaneEView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void DetachedFromWindow() override;

    TLyricsInfo CurrentLyricsInfo() const { return fLyricsInfo; }
    // Shows the mode, encoding and line-end marks, then text when not null.
    void SetStatBarStr(const char* text);
    void SetWinTitle();
    // Shows the edit view of the mode; the document is not carried across.
    status_t SetMode(long mode);
    void CreateNewLyrics();

    // The edit view now shown, through its interface.
    TEditViewInterface* CurrentEditView() const { return fCurEditIntf; }

private:
    void MItemModeClicked(BMessage* message);
    void RefreshOrbeatInfoRqtd();
    void SetStatBarStrRqtd(BMessage* message);
    void ExpDefaultStatBarRqtd();
    void PrefAppearanceChanged();
    void LanguageChanged();
    void FineTimeTagRqtd(BMessage* message);

    std::unique_ptr<BMessageRunner> fRefreshTimer;
    BScrollView* fScrollView;
    BStringView* fStatusBar;
    BView* fCurEditView;
    Orbeat_FrontEnd fFrontEnd;
    TEditViewInterface* fCurEditIntf;
    std::unique_ptr<TFreeEditView> fFreeEditView;
    TLyricsInfo fLyricsInfo;
    std::unique_ptr<TTagInputView> fTagInputView;
};
