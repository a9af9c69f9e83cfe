/*
 * Runs the shared window: its view does the work, and its port thread, started once by the first
 * Show, feeds that view through a messenger. The creating call waits for the port and records the
 * window and its thread under a lock, so that close_own_iap_window can end both later from another
 * thread.
 */
#include "framework/ui/IAPWin.h"

#include <app/Messenger.h>
#include <mutex>
#include <support/OS.h>
#include <utility>

#include "framework/ui/IAPPortManager.h"
#include "framework/ui/IAPView.h"

namespace tovali {

namespace {

constexpr bigtime_t kPortPoll = 20000;

} // namespace

TIAPWin::TIAPWin(BRect frame)
    : TTVLDlgWin(frame, "TOVALI Common Preferences", B_TITLED_WINDOW,
          B_NOT_RESIZABLE | B_NOT_ZOOMABLE),
      fView(new TIAPView(frame.OffsetToCopy(0, 0)))
{
    ResizeTo(fView->Bounds().Width(), fView->Bounds().Height());
    AddMainChild(fView);
}

// The port thread calls into the view; it ends, and the port with it, before
// the view goes.
TIAPWin::~TIAPWin()
{
    fPortManager.reset();
}

bool TIAPWin::QuitRequested()
{
    // A quit request being dispatched acts as Cancel; a call outside message handling goes
    // straight to the base class.
    if (CurrentMessage() != nullptr) {
        if (!IsHidden())
            Hide();
        fView->SetComponents(TIAPView::kConfirmed);
    }
    return TTVLDlgWin::QuitRequested();
}

void TIAPWin::Show()
{
    TTVLDlgWin::Show();
    if (fPortManager != nullptr)
        return;
    fPortManager = std::make_unique<TIAPPortManager>(BMessenger(fView));
    fPortManager->Resume();
}

port_id TIAPWin::Port() const
{
    return fPortManager != nullptr ? fPortManager->Port() : TIAPPortManager::kNotCreated;
}

namespace {

// The window this process made, so that it can be closed before the code that
// draws it is unloaded.
std::mutex sOwnWindowLock;
BMessenger sOwnWindow;
thread_id sOwnWindowThread = -1;

} // namespace

port_id create_and_show_iap_window(BRect frame)
{
    auto* window = new TIAPWin(BRect(frame.left, frame.top, frame.left + 1, frame.top + 1));
    window->Show();
    {
        std::lock_guard lock(sOwnWindowLock);
        sOwnWindow = BMessenger(window);
        sOwnWindowThread = window->Thread();
    }
    port_id port = TIAPPortManager::kNotCreated;
    // Polls every 20 ms; a failed creation ends the wait too, as -500 differs from -400.
    while ((port = window->Port()) == TIAPPortManager::kNotCreated)
        snooze(kPortPoll);
    return port;
}

void close_own_iap_window()
{
    BMessenger window;
    thread_id thread = -1;
    {
        std::lock_guard lock(sOwnWindowLock);
        // Taken out under the lock, so a second call finds an empty messenger and thread -1 and
        // does nothing.
        window = std::exchange(sOwnWindow, BMessenger());
        thread = std::exchange(sOwnWindowThread, -1);
    }
    if (window.LockTarget()) {
        BLooper* looper = nullptr;
        window.Target(&looper);
        looper->Quit();
    }
    // Waited for even when the window could not be locked, as its thread may still be finishing.
    status_t ignored;
    if (thread >= 0)
        wait_for_thread(thread, &ignored);
}

} // namespace tovali
