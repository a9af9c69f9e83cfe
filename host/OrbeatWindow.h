#pragma once

#include <interface/Window.h>
#include <memory>
#include <string>
#include <vector>

class BFilePanel;
class BMenu;
class BMenuBar;
class BStringView;
class PlaylistView;
class PositionView;
struct PlayerStatus;

// The player's main window, titled "Orbeat" followed by the song: a menu bar
// with the "Plug-ins" menu, the transport line and buttons, the playlist, and
// below it a line naming the last song that was refused or could not be played.
// Its commands go to the application. Closing it quits the player; the window
// itself goes only when the application quits it, after the add-ons, which
// follow and filter it, have been unloaded.
class OrbeatWindow : public BWindow {
public:
    OrbeatWindow();
    ~OrbeatWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    void BuildMenus();
    void BuildButtons(float top);
    void ShowStatus(const PlayerStatus& status);
    void SetPlaylist(const std::vector<std::string>& titles, int32 current);
    void SetPluginMenu(
        const std::vector<std::string>& names, const std::vector<std::string>& descriptions);
    void ShowOpenPanel();

    BMenuBar* fMenuBar;
    BMenu* fPluginMenu;
    PositionView* fPosition;
    PlaylistView* fPlaylist;
    BStringView* fNotice;
    std::unique_ptr<BFilePanel> fOpenPanel;
    std::vector<std::string> fTitles;
    std::vector<std::string> fPluginNames;
    std::vector<std::string> fPluginDescriptions;
    int32 fCurrent = -1;
};
