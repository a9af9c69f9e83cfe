/*
 * Turns enter and exit messages into a tip window that opens after a delay or at once. An enter
 * starts a one-shot runner or posts the open request directly; handling that request checks the
 * text, the window's activity and the mouse buttons before making the window. An exit drops the
 * runner and asks the window to quit. An open tip is not kept by pointer but found by name among
 * the application's windows.
 */
#include "framework/ui/ToolTip.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Application.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <atomic>
#include <interface/View.h>
#include <interface/Window.h>
#include <support/OS.h>
#include <utility>
#include <vector>

#include "framework/ui/TTSpy.h"
#include "framework/ui/ToolTipWin.h"

namespace {

constexpr const char* kWindowPrefix = "TlTipWin_";
constexpr float kOffset = 16;

// Shared by every tool tip of the process; tips run in several window threads.
std::atomic<bigtime_t> sLastHideTime{0};

} // namespace

TToolTip::TToolTip(const char* name) : BHandler(name), fSpy(new TTTSpy(this)) {}

// The spy is the window's while the tool tip is in one; it is taken out here so
// that nothing reaches this tool tip once it is gone.
TToolTip::~TToolTip()
{
    fDelayRunner.reset();
    if (fTarget == nullptr)
        delete fSpy;
    else
        LeaveWindow();
}

void TToolTip::LeaveWindow()
{
    BLooper* looper = Looper();
    if (looper == nullptr)
        return;
    // Removal hands the filter back to this tool tip, which then has to delete it.
    if (looper->RemoveCommonFilter(fSpy))
        delete fSpy;
    looper->RemoveHandler(this);
}

void TToolTip::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kMouseEntered:
        MouseEntered();
        break;
    case kMouseExited:
        MouseExited();
        break;
    case kOpenWindow:
        OpenToolTipWindowRqtd();
        break;
    default:
        BHandler::MessageReceived(message);
    }
}

int32 TToolTip::SetTarget(BView* view)
{
    if (view == nullptr || view->Window() == nullptr)
        return -1;
    BLooper* looper = Looper();
    // A handler or filter belongs to one looper at a time, so both leave the old window before
    // they join the new one.
    if (looper != nullptr) {
        looper->RemoveCommonFilter(fSpy);
        looper->RemoveHandler(this);
    }
    fTarget = view;
    fSpy->SetTarget(view);
    view->Window()->AddCommonFilter(fSpy);
    view->Window()->AddHandler(this);
    return 0;
}

int32 TToolTip::SetDelayTime(bigtime_t delay)
{
    if (delay < 0)
        return -1;
    fDelayTime = delay;
    return 0;
}

int32 TToolTip::SetShowTime(bigtime_t show)
{
    if (show < 0)
        return -1;
    fShowTime = show;
    return 0;
}

void TToolTip::Hide()
{
    BWindow* window = FindToolTipWindow();
    if (window == nullptr)
        return;
    // This only posts the quit, so the window may still be found for a moment. The time is noted
    // only when a tip was found: leaving before the delay ends does not speed up the next tip.
    BMessenger(window).SendMessage(B_QUIT_REQUESTED);
    sLastHideTime = system_time();
}

void TToolTip::MouseEntered()
{
    // Repeated enters do not restart a pending delay.
    if (fDelayRunner != nullptr)
        return;
    // With kQuickSuccession at 200000, a hide 199999 microseconds ago still opens the tip at once,
    // while one 200000 ago starts the delay.
    if (IsAnyToolTipWindowOpened() || system_time() - sLastHideTime <= kQuickSuccession - 1) {
        BMessenger(this).SendMessage(kOpenWindow);
        return;
    }
    fDelayRunner = std::make_unique<BMessageRunner>(BMessenger(this), BMessage(kOpenWindow),
        fDelayTime, 1);
}

void TToolTip::MouseExited()
{
    fDelayRunner.reset();
    Hide();
}

void TToolTip::OpenToolTipWindowRqtd()
{
    // MouseEntered does nothing while a runner is set, so the spent one is cleared even when no
    // tip opens.
    fDelayRunner.reset();
    if (fTip.empty() || fTarget == nullptr || fTarget->Window() == nullptr
        || !fTarget->Window()->IsActive())
        return;
    BPoint where;
    uint32 buttons = 0;
    fTarget->GetMouse(&where, &buttons, true);
    if (buttons != 0)
        return;
    where = fTarget->ConvertToScreen(where);
    where.x -= kOffset;
    where.y += kOffset;
    auto* window = new TToolTipWin(BRect(where, where), ToolTipWindowName(), fTip, fShowTime);
    window->Show();
}

std::string TToolTip::ToolTipWindowName() const
{
    return std::string(kWindowPrefix) + (Name() != nullptr ? Name() : "");
}

BWindow* TToolTip::FindToolTipWindow() const
{
    std::string name = ToolTipWindowName();
    BWindow* window = nullptr;
    for (int32 index = 0; (window = be_app->WindowAt(index)) != nullptr; index++) {
        if (window->Name() != nullptr && name == window->Name())
            return window;
    }
    return nullptr;
}

bool TToolTip::IsAnyToolTipWindowOpened() const
{
    BWindow* window = nullptr;
    for (int32 index = 0; (window = be_app->WindowAt(index)) != nullptr; index++) {
        if (window->Name() != nullptr && std::string(window->Name()).find(kWindowPrefix)
                != std::string::npos)
            return true;
    }
    return false;
}

void TToolTip::CloseAllToolTipWindows()
{
    // Quitting a window changes the list that WindowAt walks, so the tips are collected first; the
    // thread ids allow waiting after the windows are deleted.
    std::vector<std::pair<BMessenger, thread_id>> tips;
    BWindow* window = nullptr;
    for (int32 index = 0; (window = be_app->WindowAt(index)) != nullptr; index++) {
        if (window->Name() != nullptr && std::string(window->Name()).starts_with(kWindowPrefix))
            tips.emplace_back(BMessenger(window), window->Thread());
    }
    for (auto& [messenger, thread] : tips) {
        // Quit needs the looper locked. When the lock fails, the thread is still waited for.
        if (messenger.LockTarget()) {
            BLooper* looper = nullptr;
            messenger.Target(&looper);
            looper->Quit();
        }
        status_t ignored;
        wait_for_thread(thread, &ignored);
    }
}

bigtime_t TToolTip::LastHideTime()
{
    return sLastHideTime;
}
