#pragma once

#include <app/Messenger.h>
#include <support/SupportDefs.h>

class BMessage;

// Sends copies of a message to a target at an interval: count times, or until
// deleted with count -1. The first copy goes one interval after construction.
// Once the destructor has returned nothing more is sent. All runners of the
// process share one timer thread.
class BMessageRunner {
public:
    BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
        int32 count = -1, BMessenger replyTo = BMessenger());
    BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
        int32 count = -1, BMessenger replyTo = BMessenger());
    ~BMessageRunner();
    BMessageRunner(const BMessageRunner&) = delete;
    BMessageRunner& operator=(const BMessageRunner&) = delete;

    // B_BAD_VALUE for a missing message, a negative interval, a count of 0 or
    // below -1, or an endless runner without interval.
    status_t InitCheck() const { return fInitStatus; }
    // Restarts the wait: the next copy goes one new interval from now.
    status_t SetInterval(bigtime_t interval);
    // The number of copies still to send; -1 for no end.
    status_t SetCount(int32 count);
    // B_BAD_VALUE once a counted runner has sent all its copies.
    status_t GetInfo(bigtime_t* interval, int32* count) const;

private:
    int32 fId = -1;
    status_t fInitStatus = B_NO_INIT;
};
