#include "framework/ui/IAPWin.h"

#include <app/Messenger.h>
#include <support/OS.h>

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

port_id create_and_show_iap_window(BRect frame)
{
    auto* window = new TIAPWin(BRect(frame.left, frame.top, frame.left + 1, frame.top + 1));
    window->Show();
    port_id port = TIAPPortManager::kNotCreated;
    while ((port = window->Port()) == TIAPPortManager::kNotCreated)
        snooze(kPortPoll);
    return port;
}

} // namespace tovali
