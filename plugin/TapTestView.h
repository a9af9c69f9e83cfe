#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/TVLDlgView.h"
#include "plugin/TapTally.h"

class BButton;
class BMessageRunner;
class BStringView;
class Orbeat_FrontEnd;

// The tap test: the player plays clicks through the output the stamps are
// heard on, the user taps Space with them, and the view shows how far after
// (or before) the clicks the taps came, their median and spread, and keeps that
// median for the output when the user chooses so. Each tap's time is the song
// time heard at its key's own moment, taken as a stamp takes it, by a player
// client of its own on this window's thread.
class TTapTestView : public TTVLDlgView {
public:
    explicit TTapTestView(BRect frame);
    ~TTapTestView() override;

    void AttachedToWindow() override;
    void MessageReceived(BMessage* message) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    // Escape cancels; everything else as in every dialog.
    void ShortCutDown(int32 rawChar, int32 key) override;

    // A new test: the labels in the current language, then the clicks once the
    // player has answered.
    void Begin();
    // Ends the clicks, keeps nothing and hides the window.
    void ButtonCancelClicked();
    void ButtonKeepClicked();

private:
    void SetLabels();
    void StartWhenConnected();
    void Tapped(bigtime_t when);
    void ShowCount();
    void ShowResult();
    void EndClicks();
    void ShowText(BStringView* view, const std::string& text);

    std::unique_ptr<Orbeat_FrontEnd> fPlayer;
    std::unique_ptr<BMessageRunner> fWait;
    bigtime_t fWaitEnd = 0;
    TTapTally fTally;
    bool fClicking = false;
    BStringView* fHint;
    BStringView* fCount;
    BStringView* fResult;
    BButton* fCancel;
    BButton* fKeep;
};
