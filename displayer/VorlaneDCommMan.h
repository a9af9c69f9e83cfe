#pragma once

#include <interface/Rect.h>
#include <memory>
#include <string>

#include "framework/LLT.h"
#include "core/CommMan.h"
#include "core/LyricsPreview.h"

// The Displayer's communication manager: connects to the editor, takes its
// requests for the preferences window, and sends it the change notices after it
// has written the shared preferences file.
//   'Dntc' asks it to change preferences: "notice" (int32) is the notice to send,
//   the other fields are the preference keys to store.
//   B_GET_PROPERTY of "PrefRequests" answers "result", the number of
//   preferences-window requests taken, with the last "BesideDlg" and "WinFrame".
class TNodeMonitorHandler;
class TVorlaneLyricsWin;
class TVorlanePrefWin;

class TVorlaneDCommMan : public TCommMan {
public:
    TVorlaneDCommMan();
    ~TVorlaneDCommMan() override;

    void MessageReceived(BMessage* message) override;

    static constexpr uint32 kChangePrefs = 'Dntc';
    // Opens or brings forward the lyrics display.
    static constexpr uint32 kShowLyrics = 'Dsly';

private:
    void PrefWindowRequested(BMessage* message);
    void ChangePrefs(BMessage* message);
    void PrefRequestsAsked(BMessage* message);
    bool StoreAndAnnounce(const BMessage& changed);

    void ShowLyrics();
    // The editor's document as it changes, kept for a display opened later
    // and passed on to the open one.
    void PreviewChanged(BMessage* message);
    // Loads the texts of the language langFile names when they are not the
    // ones loaded, and relabels the open windows in them.
    void UseLanguage(const std::string& langFile);
    // Watches the language folder and the current file, so that a file edited
    // while in use is loaded again.
    void WatchLanguage();

    TVorlanePrefWin* fPrefWin = nullptr;
    TVorlaneLyricsWin* fLyricsWin = nullptr;
    TLyricsPreview fPreview;
    std::unique_ptr<TNodeMonitorHandler> fLanguageWatcher;
    TLLT fTexts;
    std::string fLanguageFile;
    bool fLanguageLoaded = false;

    int32 fPrefRequests = 0;
    bool fLastBeside = false;
    BRect fLastFrame;
};
