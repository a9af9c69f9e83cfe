#pragma once

#include <app/Messenger.h>
#include <memory>
#include <support/SupportDefs.h>

class BMessage;

namespace kit {
struct LooperCore;
}

// Sends copies of a message to a target at an interval: count times, or until
// deleted with count -1. The first copy goes one interval after construction.
// Once the destructor has returned nothing more is sent. A runner aimed at a
// looper of this process runs in that looper's own loop, which wakes for it;
// the others share one timer thread.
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
    // The looper whose loop runs this runner; empty for the timer thread's.
    std::weak_ptr<kit::LooperCore> fLoop;
    bool fInLoop = false;
    int32 fId = -1;
    status_t fInitStatus = B_NO_INIT;
};
