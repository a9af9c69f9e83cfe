#pragma once

#include <support/Point.h>
#include <interface/Window.h>

class TTVLView;

// The maker's window: one main view, hidden rather than closed by the close box
// (Appear brings it back), and placed so that it stays on the screen.
class TTVLWin : public BWindow {
public:
    // Asynchronous controls are always on.
    TTVLWin(BRect frame, const char* title, window_type type, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    TTVLWin(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    ~TTVLWin() override = default;

    void MessageReceived(BMessage* message) override;
    // A close request hides the window and refuses; only a direct call (no
    // message being handled, as when the application shuts down) is granted.
    bool QuitRequested() override;
    void WorkspaceActivated(int32 workspace, bool active) override;

    // Records the view as the main child and adds it to the window.
    virtual void AddMainChild(TTVLView* view);
    // Shows the window when it is hidden, else brings it to the front.
    virtual void Appear();
    // A key-down that reached the window itself: handed to the main child as if
    // it had been sent there.
    virtual void KeyDown(BMessage* message);
    virtual bool SetDeskBarTitle();

    // Moves the window to where (centred on the screen when not given), kept
    // inside the screen with a 5-pixel margin on the right and at the bottom;
    // returns the position used.
    BPoint SetPos(bool given, BPoint where);
    void ShowMenu(int32) {}
    TTVLView* MainChild() const { return fMainChild; }

private:
    TTVLView* fMainChild = nullptr;
};
