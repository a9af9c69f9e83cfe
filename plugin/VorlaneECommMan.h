#pragma once

#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/Rect.h>
#include <memory>

#include "core/CommMan.h"

class BMessageRunner;
class BWindow;
class TIAPFilter;
class TNodeMonitorHandler;
class TTVLAboutWin;

// The editor's communication manager: opens, brings forward and closes the
// editor's windows on the host's and the main window's requests, asks the
// Displayer for its preferences window, and applies the Displayer's preference
// and language notices before passing them to the main window.
class TVorlaneECommMan : public TCommMan {
public:
    TVorlaneECommMan();
    ~TVorlaneECommMan() override;

    void MessageReceived(BMessage* message) override;

    // Called by the plug-in object, with this looper locked, before it quits
    // the looper: closes the windows still open and takes the common-preference
    // filter off the host application, so that nothing of the add-on is left
    // running in the host once it is unloaded.
    void DetachFromHost();
    // Called before Run for a user who has never closed the editor: the first
    // main window then opens the lyrics of the song now playing, so that the
    // editor starts on something to time.
    void OpenPlayingLyricsInFirstWindow() { fOpenPlayingLyrics = true; }

    BWindow* MainWindow() const { return fMainWin; }
    BWindow* AboutWindow() const { return fAboutWin; }
    BWindow* FineTimeTagWindow() const { return fFineTagWin; }
    BWindow* TapTestWindow() const { return fTapWin; }

protected:
    // The windows of the editor. Each returns a new, hidden window, or null
    // while the window is not available.
    virtual BWindow* NewMainWindow(BRect frame);
    virtual BWindow* NewAboutWindow(BRect frame, bool besideDialog);
    virtual BWindow* NewFineTimeTagWindow(BRect frame);
    // Tells the user that the preferences window cannot be shown.
    virtual void ShowPrefWindowError();

private:
    void OpenMainWindowRqtd();
    void OpenMainWindow();
    void WaitForPlayingSong();
    void PlayingSongKnown(BMessage* message);
    void RefsReceived(BMessage* message);
    void CloseMainWindowRqtd();
    void MainWindowClosed();
    // The host asks whether it may quit: the question waits here while the
    // main window asks the user, and is answered with the window's answer.
    void HostQuitRequested(BMessage* message);
    void HostQuitAnswered(BMessage* message);
    void AnswerHostQuestion(bool quit);
    // Closes the main window at the plug-in's end and waits for its thread, so
    // that no window code runs once the add-on goes. The window may have quit
    // on its own with its notice still queued here: it is reached through a
    // messenger, never through the pointer.
    void CloseMainWindow();
    void WaitForMainWindowThread();
    void PrepareOpenAboutWindowRqtd();
    void OpenAboutWindowRqtd(BMessage* message);
    void CloseAboutWindowRqtd();
    void PrepareOpenPrefWindowRqtd();
    void MItemFineTimeTagClicked();
    void CloseFineTimeTagWindowRqtd();
    void MItemTapTestClicked();
    // Titles and labels of the fine-time-tag window in the current language
    // and accelerator format; nothing for a window of another kind.
    void SetFineTagWinLabel();
    // Shows the fine-time-tag window aimed at the main window now open.
    void AppearFineTagWin();
    void MItemTOVALICommonPrefClicked();
    void CloseTOVALICommonPrefWindowRqtd();
    void MItemHelpClicked();
    void MItemAuthorWebClicked();
    void IAPChanged(BMessage* message);
    void ZenvioInfoChanged();
    void NodeLanguageChanged();
    void LanguageChanged();
    // Stores the notice's preference keys; passes it to the main window when
    // passOn is set and the window exists.
    void PrefNoticeReceived(BMessage* message, bool passOn);
    void PassToMainWindow(BMessage* message);
    bool MainWindowFrame(BRect* frame) const;
    // The About window when it is open and is the maker's About window.
    TTVLAboutWin* OpenAboutWin() const;
    // The name, version and author line, the last in the current language.
    static void SetAboutAppInfo(TTVLAboutWin* window);
    // "BesideDlg", and "WinFrame" when the main window is open to sit beside.
    void AddBesideFields(BMessage* message) const;

    BWindow* fMainWin = nullptr;
    TNodeMonitorHandler* fNodeMonitorHandler;
    BWindow* fAboutWin = nullptr;
    BWindow* fFineTagWin = nullptr;
    BWindow* fTapWin = nullptr;
    TIAPFilter* fIAPFilter = nullptr;
    BMessenger fMainWinMessenger;
    std::unique_ptr<BMessage> fHostQuestion;
    // Where a quit that waited for a save is asked for again.
    BMessenger fHost;
    thread_id fMainWinThread = -1;
    bool fOpenPlayingLyrics = false;
    BMessenger fPlayingSongView;
    std::unique_ptr<BMessageRunner> fPlayingSongWait;
};

// The window is shown when hidden, else brought forward.
void appear(BWindow* window);
