/*
 * Keeps a window alive across close requests and places it on the screen. Key-downs that reach the
 * window go through the virtual KeyDown to the main child, so a subclass can add its own step
 * there. Until AddMainChild has run, the base KeyDown ignores them. Closing ends in Hide, so the
 * window and its views keep their state until Appear shows them again.
 */
#include "framework/ui/TVLWin.h"

#include <algorithm>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <interface/Screen.h>

#include "framework/ui/TVLView.h"

namespace {

constexpr float kScreenMargin = 5;

} // namespace

TTVLWin::TTVLWin(BRect frame, const char* title, window_type type, uint32 flags,
    uint32 workspace)
    : BWindow(frame, title, type, flags | B_ASYNCHRONOUS_CONTROLS, workspace)
{
}

TTVLWin::TTVLWin(BRect frame, const char* title, window_look look, window_feel feel,
    uint32 flags, uint32 workspace)
    : BWindow(frame, title, look, feel, flags | B_ASYNCHRONOUS_CONTROLS, workspace)
{
}

void TTVLWin::MessageReceived(BMessage* message)
{
    if (message->what == B_KEY_DOWN) {
        KeyDown(message);
        return;
    }
    BWindow::MessageReceived(message);
}

bool TTVLWin::QuitRequested()
{
    if (CurrentMessage() == nullptr)
        return true;
    // Show and Hide nest, so a hidden window is not hidden twice.
    if (!IsHidden())
        Hide();
    return false;
}

void TTVLWin::WorkspaceActivated(int32, bool)
{
    SetDeskBarTitle();
}

void TTVLWin::AddMainChild(TTVLView* view)
{
    fMainChild = view;
    AddChild(view);
}

void TTVLWin::Appear()
{
    if (IsHidden())
        Show();
    else
        Activate();
}

void TTVLWin::KeyDown(BMessage* message)
{
    if (fMainChild != nullptr)
        DispatchMessage(message, fMainChild);
}

bool TTVLWin::SetDeskBarTitle()
{
    return true;
}

// The desktop's frame around the window counts as part of it: the whole
// window, title bar and borders, keeps the margin and stays on the screen.
BPoint TTVLWin::SetPos(bool given, BPoint where)
{
    BRect extents = DecoratorExtents();
    BRect screen = BScreen(this).Frame();
    // Shrunk by the thickness of the frame, since MoveTo places the content area: with a screen
    // edge at 1023 and a 5-pixel border, the content may reach 1018.
    screen = BRect(screen.left + extents.left, screen.top + extents.top,
        screen.right - extents.right, screen.bottom - extents.bottom);
    float width = Bounds().Width();
    float height = Bounds().Height();
    BPoint position;
    if (!given) {
        position.x = (screen.right - width) * 0.5f;
        position.y = (screen.bottom - height) * 0.5f;
    } else {
        position = where;
        // With that limit of 1018, a window 300 wide asked for at 800 would end at 1100, past
        // 1013, so it moves to 1018 - 300 - 5 = 713.
        if (position.x + width > screen.right - kScreenMargin)
            position.x = screen.right - width - kScreenMargin;
        if (position.y + height > screen.bottom - kScreenMargin)
            position.y = screen.bottom - height - kScreenMargin;
        // Left and top are applied last and so win: a window larger than the screen keeps its
        // top-left corner visible and runs off the other side.
        position.x = std::max(position.x, screen.left);
        position.y = std::max(position.y, screen.top);
    }
    MoveTo(position);
    return position;
}
