#pragma once

#include <interface/Window.h>
#include <memory>
#include <string>

class BMessageRunner;

// The bordered, floating window of a tool tip: the text with a space on either
// side on pale yellow. It never takes the focus or comes to the front, and
// closes itself when the show time has passed.
class TToolTipWin : public BWindow {
public:
    TToolTipWin(BRect frame, const std::string& name, const std::string& tip, bigtime_t showTime);
    ~TToolTipWin() override;

private:
    void KeepOnScreen();

    std::unique_ptr<BMessageRunner> fCloseRunner;
};
