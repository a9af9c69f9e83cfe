#pragma once

#include <interface/Window.h>

class PlayerView;

// The player's main window, titled "Orbeat" followed by the song. Closing it
// quits the player; the window itself goes only when the application quits it,
// after the add-ons, which follow and filter it, have been unloaded.
class OrbeatWindow : public BWindow {
public:
    OrbeatWindow();

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

private:
    PlayerView* fView;
};
