/*
 * Ties a timed sending job in the shared scheduler to the lifetime of one object: construction
 * adds the job and destruction removes it. The id returned by Add is the only link between the
 * two. A rejected construction leaves that id at -1, and the calls that query or change the job
 * then answer B_NO_INIT.
 */
#include "app/MessageRunner.h"

#include <app/Message.h>

#include "app/private/RunnerScheduler.h"

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
    int32 count, BMessenger replyTo)
{
    // A count of 5 with interval 0 passes, but -1 with interval 0 would make copies due without
    // pause or end.
    if (message == nullptr || interval < 0 || count == 0 || count < -1 || (count < 0 && interval == 0)) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    fId = kit::RunnerScheduler::Instance().Add(target, *message, interval, count, replyTo);
    fInitStatus = B_OK;
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
    int32 count, BMessenger replyTo)
    : BMessageRunner(target, &message, interval, count, replyTo)
{
}

BMessageRunner::~BMessageRunner()
{
    if (fId > 0)
        kit::RunnerScheduler::Instance().Remove(fId);
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
    return fId > 0 ? kit::RunnerScheduler::Instance().SetInterval(fId, interval) : B_NO_INIT;
}

status_t BMessageRunner::SetCount(int32 count)
{
    return fId > 0 ? kit::RunnerScheduler::Instance().SetCount(fId, count) : B_NO_INIT;
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
    return fId > 0 ? kit::RunnerScheduler::Instance().GetInfo(fId, interval, count) : B_NO_INIT;
}
