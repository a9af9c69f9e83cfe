#pragma once

#include <app/MessageFilter.h>
#include <app/Messenger.h>

// On the host application's looper: sends a copy of every common-preference
// change notice to the communication manager, and lets the notice go on.
class TIAPFilter : public BMessageFilter {
public:
    explicit TIAPFilter(BMessenger target);

    filter_result Filter(BMessage* message, BHandler** target) override;

    // The host's thread waits no longer than this for room in the queue.
    static constexpr bigtime_t kDeliveryTimeout = 1000000;

private:
    BMessenger fTarget;
};
