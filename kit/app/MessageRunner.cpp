#include "app/MessageRunner.h"

#include <app/Message.h>

#include "app/private/LooperRegistry.h"
#include "app/private/RunnerScheduler.h"
#include "support/private/KitKeyMaker.h"

namespace {

kit::LooperCoreRef local_loop(const BMessenger& target)
{
    if (!target.IsTargetLocal())
        return nullptr;
    kit::LooperCoreRef core = kit::looper_registry::by_port(target.Port(kit::kit_key()));
    return core != nullptr && core->looper.load() != nullptr ? core : nullptr;
}

} // namespace

BMessageRunner::BMessageRunner(BMessenger target, const BMessage* message, bigtime_t interval,
    int32 count, BMessenger replyTo)
{
    if (message == nullptr || interval < 0 || count == 0 || count < -1 || (count < 0 && interval == 0)) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    if (kit::LooperCoreRef core = local_loop(target)) {
        fId = core->queue.AddTimer(kit::kit_key(), *message, target, replyTo, interval, count);
        fLoop = core;
        fInLoop = true;
    } else {
        fId = kit::RunnerScheduler::Instance().Add(target, *message, interval, count, replyTo);
    }
    fInitStatus = B_OK;
}

BMessageRunner::BMessageRunner(BMessenger target, const BMessage& message, bigtime_t interval,
    int32 count, BMessenger replyTo)
    : BMessageRunner(target, &message, interval, count, replyTo)
{
}

BMessageRunner::~BMessageRunner()
{
    if (fId <= 0)
        return;
    if (!fInLoop)
        kit::RunnerScheduler::Instance().Remove(fId);
    else if (kit::LooperCoreRef core = fLoop.lock())
        core->queue.RemoveTimer(kit::kit_key(), fId);
}

status_t BMessageRunner::SetInterval(bigtime_t interval)
{
    if (fId <= 0)
        return B_NO_INIT;
    if (!fInLoop)
        return kit::RunnerScheduler::Instance().SetInterval(fId, interval);
    kit::LooperCoreRef core = fLoop.lock();
    return core != nullptr ? core->queue.SetTimerInterval(kit::kit_key(), fId, interval) : B_BAD_VALUE;
}

status_t BMessageRunner::SetCount(int32 count)
{
    if (fId <= 0)
        return B_NO_INIT;
    if (!fInLoop)
        return kit::RunnerScheduler::Instance().SetCount(fId, count);
    kit::LooperCoreRef core = fLoop.lock();
    return core != nullptr ? core->queue.SetTimerCount(kit::kit_key(), fId, count) : B_BAD_VALUE;
}

status_t BMessageRunner::GetInfo(bigtime_t* interval, int32* count) const
{
    if (fId <= 0)
        return B_NO_INIT;
    if (!fInLoop)
        return kit::RunnerScheduler::Instance().GetInfo(fId, interval, count);
    kit::LooperCoreRef core = fLoop.lock();
    return core != nullptr ? core->queue.GetTimerInfo(kit::kit_key(), fId, interval, count)
                           : B_BAD_VALUE;
}
