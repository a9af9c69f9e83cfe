#pragma once

#include "framework/ui/TVLDlgWin.h"

class TTapTestView;

// The tap test's window, made once and shown with Appear, which starts a new
// test each time. Closing it cancels the test.
class TTapTestWin : public TTVLDlgWin {
public:
    explicit TTapTestWin(BRect frame);
    ~TTapTestWin() override = default;

    bool QuitRequested() override;
    void Appear() override;

private:
    TTapTestView* fView;
};
