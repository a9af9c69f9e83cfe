/*
 * Builds a tip window around a single string view: the view takes its preferred size, the window
 * is fitted to it and moved inside the screen, and a one-shot runner posts the quit.
 */
#include "framework/ui/ToolTipWin.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <interface/Screen.h>
#include <interface/StringView.h>

TToolTipWin::TToolTipWin(BRect frame, const std::string& name, const std::string& tip,
    bigtime_t showTime)
    : BWindow(frame, name.c_str(), B_BORDERED_WINDOW_LOOK, B_FLOATING_APP_WINDOW_FEEL,
          B_AVOID_FOCUS | B_AVOID_FRONT)
{
    auto* text = new BStringView(BRect(0, 0, frame.Width(), frame.Height()), tip.c_str(),
        (" " + tip + " ").c_str(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    text->SetViewColor(255, 255, 225);
    AddChild(text);
    text->ResizeToPreferred();
    BRect bounds = text->Bounds();
    ResizeTo(bounds.Width(), bounds.Height());
    // Runs after the resize because it judges by the final frame.
    KeepOnScreen();
    fCloseRunner = std::make_unique<BMessageRunner>(BMessenger(this),
        BMessage(B_QUIT_REQUESTED), showTime, 1);
}

TToolTipWin::~TToolTipWin() = default;

// A tip near the right or bottom edge of the screen moves back inside it.
void TToolTipWin::KeepOnScreen()
{
    BRect screen = BScreen(this).Frame();
    BRect frame = Frame();
    float x = frame.left, y = frame.top;
    if (frame.right > screen.right)
        x = screen.right - frame.Width();
    if (frame.bottom > screen.bottom)
        y = screen.bottom - frame.Height();
    // The left and top edges win when a tip is larger than the screen: 1200 wide on a screen from
    // 0 to 1023, x becomes -177 and then 0.
    x = std::max(x, screen.left);
    y = std::max(y, screen.top);
    if (x != frame.left || y != frame.top)
        MoveTo(x, y);
}
