#pragma once

#include <interface/Window.h>
#include <memory>
#include <storage/Node.h>
#include <string>

#include "framework/LLT.h"
#include "core/LyricsPreview.h"
#include "core/Pref.h"

class BMessageRunner;
class Orbeat_FrontEnd;
class TNodeMonitorHandler;
class TVorlaneLyricsView;

// The window that plays the lyrics back: at every timer tick ("MTmI") it takes
// the host player's position and song from its client and moves the highlight. It finds
// the song's lyrics file as the editor does and reads it when the song changes
// and whenever the node monitor reports that the file was written, replaced,
// created or removed. While the editor has that file open, it shows the
// editor's lines instead, saved or not, and goes back to the file when the
// editor lets it go.
class TVorlaneLyricsWin : public BWindow {
public:
    TVorlaneLyricsWin(const TPref& prefs, const TLLT& texts,
        const TLyricsPreview& preview = TLyricsPreview());
    ~TVorlaneLyricsWin() override;

    void SetPrefs(const TPref& prefs);
    // Relabels the window in the language of texts.
    void SetLanguage(const TLLT& texts);
    void MessageReceived(BMessage* message) override;
    // Hides: the window lives until the add-on ends.
    bool QuitRequested() override;

private:
    void Tick();
    // The next tick when the display may change: at the next line's or word's
    // time while the song plays, when the player client next asks the player,
    // never sooner than the preferences' interval. The player's notices of a
    // change of its state tick between.
    void ScheduleTick();
    int32 Position() const;
    void Reload();
    // The editor's lines when they are this song's lyrics, else the file's.
    void ShowLyrics();
    void PreviewChanged(const BMessage& message);
    void Watch();
    void LyricsNodeChanged(const BMessage& message);
    void ShowNotice();

    TPref fPrefs;
    TLLT fTexts;
    TLyricsPreview fPreview;
    TVorlaneLyricsView* fView;
    std::unique_ptr<Orbeat_FrontEnd> fPlayer;
    std::unique_ptr<BMessageRunner> fTimer;
    std::unique_ptr<TNodeMonitorHandler> fWatcher;
    std::string fSong;
    std::string fLyricsPath;
    node_ref fLyricsNode;
    bool fLyricsShown = false;
    // The editor's lines changed since they were shown; they are shown again
    // at the next tick, so that a burst of changes costs one showing.
    bool fPreviewChanged = false;
};
