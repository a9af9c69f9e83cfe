/*
 * Sends messages at intervals from one timer thread, which sleeps until the earliest deadline
 * among the runners and then sends a copy of that runner's message. Callers add, change and remove
 * runners under fMutex and notify fChanged, so that the thread looks for the earliest deadline
 * again. The mutex is free during a send; fSending holds the id of the runner being sent, and
 * Remove waits on fSent until that send is over.
 */
#include "app/private/RunnerScheduler.h"

#include <algorithm>
#include <app/Message.h>
#include <chrono>
#include <support/OS.h>
#include "support/private/NeverDestroyed.h"

namespace kit {

RunnerScheduler& RunnerScheduler::Instance()
{
    // Runners may be deleted while the process exits; the timer thread must
    // outlive them.
    static NeverDestroyed<RunnerScheduler> siScheduler;
    return *siScheduler;
}

// fThread is the last member declared, so the mutex, the conditions and the map exist before Main
// uses them.
RunnerScheduler::RunnerScheduler() : fThread([this] { Main(); }) {}

int32 RunnerScheduler::Add(const BMessenger& target, const BMessage& message, bigtime_t interval,
    int32 count, const BMessenger& replyTo)
{
    Runner runner;
    runner.target = target;
    runner.message = std::make_unique<BMessage>(message);
    runner.replyTo = replyTo;
    runner.interval = interval;
    runner.count = count;
    runner.next = system_time() + interval;
    std::lock_guard lock(fMutex);
    int32 id = fNextId++;
    fRunners.emplace(id, std::move(runner));
    fChanged.notify_one();
    return id;
}

void RunnerScheduler::Remove(int32 id)
{
    std::unique_lock lock(fMutex);
    // Ids start at 1, so the 0 that fSending holds between sends matches no runner.
    fSent.wait(lock, [this, id] { return fSending != id; });
    fRunners.erase(id);
    fChanged.notify_one();
}

status_t RunnerScheduler::SetInterval(int32 id, bigtime_t interval)
{
    std::lock_guard lock(fMutex);
    auto found = fRunners.find(id);
    if (found == fRunners.end())
        return B_BAD_VALUE;
    // An endless runner with interval 0 would be due at every look and keep the thread sending
    // without a pause.
    if (interval < 0 || (interval == 0 && found->second.count < 0))
        return B_BAD_VALUE;
    found->second.interval = interval;
    found->second.next = system_time() + interval;
    fChanged.notify_one();
    return B_OK;
}

status_t RunnerScheduler::SetCount(int32 id, int32 count)
{
    std::lock_guard lock(fMutex);
    auto found = fRunners.find(id);
    if (found == fRunners.end())
        return B_BAD_VALUE;
    if (count == 0 || count < -1 || (count < 0 && found->second.interval == 0))
        return B_BAD_VALUE;
    found->second.count = count;
    fChanged.notify_one();
    return B_OK;
}

status_t RunnerScheduler::GetInfo(int32 id, bigtime_t* interval, int32* count)
{
    std::lock_guard lock(fMutex);
    auto found = fRunners.find(id);
    if (found == fRunners.end())
        return B_BAD_VALUE;
    if (interval != nullptr)
        *interval = found->second.interval;
    if (count != nullptr)
        *count = found->second.count;
    return B_OK;
}

void RunnerScheduler::Main()
{
    std::unique_lock lock(fMutex);
    for (;;) {
        auto earliest = std::min_element(fRunners.begin(), fRunners.end(),
            [](const auto& a, const auto& b) { return a.second.next < b.second.next; });
        if (earliest == fRunners.end()) {
            fChanged.wait(lock);
            continue;
        }
        bigtime_t wait = earliest->second.next - system_time();
        if (wait > 0) {
            fChanged.wait_for(lock, std::chrono::microseconds(wait));
            continue;
        }
        SendDue(lock, earliest->first, earliest->second);
    }
}

void RunnerScheduler::SendDue(std::unique_lock<std::mutex>& lock, int32 id, Runner& runner)
{
    // Everything the send needs is copied first, because the runner may be erased once the lock is
    // released.
    BMessage copy(*runner.message);
    BMessenger target = runner.target;
    BMessenger replyTo = runner.replyTo;
    bigtime_t due = runner.next;
    fSending = id;
    lock.unlock();
    target.SendMessage(&copy, replyTo, 0);
    lock.lock();
    fSending = 0;
    fSent.notify_all();
    // The runner may have been changed or removed while its copy was sent.
    auto found = fRunners.find(id);
    if (found == fRunners.end())
        return;
    Runner& current = found->second;
    // A different deadline means that SetInterval ran during the send: the new deadline stays and
    // this send is not counted.
    if (current.next != due)
        return;
    if (current.count > 0 && --current.count == 0) {
        fRunners.erase(found);
        return;
    }
    bigtime_t now = system_time();
    // With due 1000, interval 100 and now 1250 the next deadline is 1250, not 1100, so missed
    // sends are not made up one by one.
    current.next = std::max(due + current.interval, now);
}

} // namespace kit
