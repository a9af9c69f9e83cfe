#pragma once

#include <memory>

#include "framework/ui/TVLDlgWin.h"

namespace tovali {

class TIAPPortManager;
class TIAPView;

// The one common-preferences window that serves every running application of
// the maker. From its first showing a port thread serves the named port; the
// close box and quit requests hide it, as Cancel does.
class TIAPWin : public TTVLDlgWin {
public:
    explicit TIAPWin(BRect frame);
    ~TIAPWin() override;

    bool QuitRequested() override;
    void Show() override;
    // The port thread's port, or -400 before the first showing.
    port_id Port() const;

    TIAPView* View() const { return fView; }

private:
    std::unique_ptr<TIAPPortManager> fPortManager;
    TIAPView* fView;
};

// Creates the window at the frame's corner, shows it and waits until its port
// is served (or could not be made); the port, or a negative value.
port_id create_and_show_iap_window(BRect frame);

// Closes the window that this process made, if it is still open, and waits
// until it has gone; an add-on that made it calls this before it is unloaded.
void close_own_iap_window();

} // namespace tovali
