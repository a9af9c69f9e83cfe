#pragma once

#include <memory>

#include "framework/ui/TVLWin.h"

class TTVLDlgView;

// The maker's dialog window: a target and a result message, as an invoker has;
// its thread at display priority while shown and low priority while hidden; the
// keys dialogs take as shortcuts sent to its dialog view.
class TTVLDlgWin : public TTVLWin {
public:
    TTVLDlgWin(BRect frame, const char* title, window_type type, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    ~TTVLDlgWin() override;

    void Show() override;
    void Hide() override;
    // Also records the view as the dialog view when it is one.
    void AddMainChild(TTVLView* view) override;
    // As the base window, then the dialog view's ShortCutDown.
    void KeyDown(BMessage* message) override;

    void SetTarget(BHandler* target) { fTarget = target; }
    BHandler* Target() const { return fTarget; }
    // Takes ownership. B_NO_INIT, and the message deleted, while there is no
    // dialog view.
    status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    // Sends message, or this window's own one, to the target. B_NO_INIT without
    // a target, B_BAD_HANDLER when the target no longer exists.
    status_t Invoke(BMessage* message = nullptr);

private:
    BHandler* fTarget = nullptr;
    std::unique_ptr<BMessage> fMessage;
    TTVLDlgView* fDlgView = nullptr;
};
