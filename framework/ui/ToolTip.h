#pragma once

#include <app/Handler.h>
#include <memory>
#include <string>

class BMessageRunner;
class BView;
class BWindow;
class TTTSpy;

// Opens a small tip window beside the pointer when it rests on its target view
// for the delay time, and closes it when the pointer leaves the view, a key is
// pressed or Hide is called. The tips of one process share the name of their
// windows and the time of the last hide, so that moving from one target to the
// next while a tip shows (or just after) opens the next tip at once.
class TToolTip : public BHandler {
public:
    static constexpr uint32 kMouseEntered = 'TTme';
    static constexpr uint32 kMouseExited = 'TTmx';
    static constexpr uint32 kOpenWindow = 'TTow';
    static constexpr bigtime_t kQuickSuccession = 200000;

    explicit TToolTip(const char* name);
    ~TToolTip() override;

    void MessageReceived(BMessage* message) override;

    // Joins the view's window (its lock held). -1 when the view is in none.
    int32 SetTarget(BView* view);
    BView* Target() const { return fTarget; }
    void SetTip(const std::string& tip) { fTip = tip; }
    std::string Tip() const { return fTip; }
    // -1 and the old time kept for a negative time.
    int32 SetDelayTime(bigtime_t delay);
    bigtime_t DelayTime() const { return fDelayTime; }
    int32 SetShowTime(bigtime_t show);
    bigtime_t ShowTime() const { return fShowTime; }

    // Closes the tip window of this tool tip's name; a pending delay goes on.
    void Hide();
    void MouseEntered();
    void MouseExited();
    void OpenToolTipWindowRqtd();

    std::string ToolTipWindowName() const;
    BWindow* FindToolTipWindow() const;
    bool IsAnyToolTipWindowOpened() const;

    static bigtime_t LastHideTime();
    // Closes every tip window of the process and waits until they have gone;
    // an add-on whose tips show calls this before it is unloaded.
    static void CloseAllToolTipWindows();

private:
    void LeaveWindow();

    bigtime_t fDelayTime = 1000000;
    bigtime_t fShowTime = 5000000;
    std::string fTip;
    std::unique_ptr<BMessageRunner> fDelayRunner;
    BView* fTarget = nullptr;
    TTTSpy* fSpy;
};
