#pragma once

#include <app/MessageFilter.h>

// Watches the pointer moves and keys of its target's window before they reach
// their handlers, and tells its tool tip when the pointer enters or leaves the
// target, or a key is pressed (which closes the tip as leaving does).
class TTTSpy : public BMessageFilter {
public:
    explicit TTTSpy(BHandler* toolTip);

    int32 SetTarget(BHandler* target);
    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    void PostToToolTip(uint32 what);

    bool fInside = false;
    BHandler* fLastHandler = nullptr;
    BHandler* fTarget = nullptr;
    BHandler* fToolTip;
};
