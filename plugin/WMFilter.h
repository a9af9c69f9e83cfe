#pragma once

#include <app/MessageFilter.h>
#include <app/Messenger.h>

// On the player's window: tells the target with 'Scwm' each time the window has
// moved, and lets the notice go on.
class TWMFilter : public BMessageFilter {
public:
    explicit TWMFilter(BMessenger target);

    filter_result Filter(BMessage* message, BHandler** target) override;

    static constexpr bigtime_t kDeliveryTimeout = 1000000;

private:
    BMessenger fTarget;
};
