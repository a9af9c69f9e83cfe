#pragma once

#include <filesystem>
#include <interface/Window.h>
#include <memory>
#include <string>

#include "plugin/core/Pref.h"

class BMessageRunner;
class Orbeat_FrontEnd;
class TVorlaneLyricsView;

// The window that plays the lyrics back: at every timer tick ("MTmI") it asks
// the host player for its position and song, finds the song's lyrics file as
// the editor does, reads it again when the song or the file on disk changes,
// and moves the highlight.
class TVorlaneLyricsWin : public BWindow {
public:
    explicit TVorlaneLyricsWin(const TPref& prefs);
    ~TVorlaneLyricsWin() override;

    void SetPrefs(const TPref& prefs);
    void MessageReceived(BMessage* message) override;
    // Hides: the window lives until the add-on ends.
    bool QuitRequested() override;

private:
    void Tick();
    void Reload(const std::string& lyricsPath);

    TPref fPrefs;
    TVorlaneLyricsView* fView;
    std::unique_ptr<Orbeat_FrontEnd> fPlayer;
    std::unique_ptr<BMessageRunner> fTimer;
    std::string fLyricsPath;
    std::filesystem::file_time_type fLyricsTime {};
};
