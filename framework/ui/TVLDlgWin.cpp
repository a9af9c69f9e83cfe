/*
 * Routes shortcut keys and results for dialog windows. The filter added at construction diverts
 * such keys from the focus view to the window, where the base class calls KeyDown and this
 * override passes them on to the dialog view. AddMainChild has to come before SetMessage, which
 * refuses every message until a dialog view is recorded.
 */
#include "framework/ui/TVLDlgWin.h"

#include <app/Handler.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <support/OS.h>

#include "framework/ui/SCFilter.h"
#include "framework/ui/TVLDlgView.h"

TTVLDlgWin::TTVLDlgWin(BRect frame, const char* title, window_type type, uint32 flags,
    uint32 workspace)
    : TTVLWin(frame, title, type, flags, workspace)
{
    AddCommonFilter(new TSCFilter);
}

TTVLDlgWin::~TTVLDlgWin() = default;

void TTVLDlgWin::Show()
{
    // A dialog belongs to the window the user asked for it in, which the
    // desktop keeps it above.
    if (IsHidden())
        BecomeDialogOfActiveWindow();
    TTVLWin::Show();
    // Raised once shown: the window's thread starts at its first showing.
    set_thread_priority(Thread(), B_DISPLAY_PRIORITY);
}

void TTVLDlgWin::Hide()
{
    TTVLWin::Hide();
    set_thread_priority(Thread(), B_LOW_PRIORITY);
}

void TTVLDlgWin::AddMainChild(TTVLView* view)
{
    TTVLWin::AddMainChild(view);
    // Null for a plain view; KeyDown then stops after the base handling.
    fDlgView = dynamic_cast<TTVLDlgView*>(view);
}

void TTVLDlgWin::KeyDown(BMessage* message)
{
    TTVLWin::KeyDown(message);
    if (fDlgView == nullptr)
        return;
    int32 rawChar = 0;
    int32 key = 0;
    message->FindInt32("raw_char", &rawChar);
    message->FindInt32("key", &key);
    fDlgView->ShortCutDown(rawChar, key);
}

status_t TTVLDlgWin::SetMessage(BMessage* message)
{
    // Owned from the start, so the early return frees the message too.
    std::unique_ptr<BMessage> owned(message);
    if (fDlgView == nullptr)
        return B_NO_INIT;
    fMessage = std::move(owned);
    return B_OK;
}

status_t TTVLDlgWin::Invoke(BMessage* message)
{
    if (fTarget == nullptr)
        return B_NO_INIT;
    // The target is a raw pointer that can outlive its handler, so it is checked before a
    // messenger is built on it.
    if (!kit::is_live_handler(fTarget))
        return B_BAD_HANDLER;
    BMessage* sent = message != nullptr ? message : fMessage.get();
    if (sent != nullptr)
        BMessenger(fTarget).SendMessage(sent);
    return B_OK;
}
