/*
 * Passes closures from other threads to an owner thread through a locked deque, with an eventfd to
 * wake the owner. Post returns at once, while Call sleeps on a Completion until RunPending has run
 * its work or Close has dropped it. Call must not be made on the owner's thread, which would wait
 * for itself.
 */
#include <interface/display/x11/RequestQueue.h>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kit {

struct RequestQueue::Completion {
    std::mutex lock;
    std::condition_variable signal;
    bool finished = false;
    bool ran = false;
};

RequestQueue::RequestQueue() : fWake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

RequestQueue::~RequestQueue()
{
    Close();
    if (fWake >= 0)
        close(fWake);
}

bool RequestQueue::Enqueue(Request request)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fClosed)
            return false;
        fRequests.push_back(std::move(request));
    }
    // Written after the push, so that a woken owner finds the request.
    uint64_t one = 1;
    (void)!write(fWake, &one, sizeof(one));
    return true;
}

bool RequestQueue::Post(std::function<void()> work)
{
    return Enqueue(Request{std::move(work), nullptr});
}

bool RequestQueue::Call(std::function<void()> work)
{
    auto done = std::make_shared<Completion>();
    if (!Enqueue(Request{std::move(work), done}))
        return false;
    std::unique_lock<std::mutex> lock(done->lock);
    done->signal.wait(lock, [&] { return done->finished; });
    return done->ran;
}

void RequestQueue::Finish(Completion& done, bool ran)
{
    std::lock_guard<std::mutex> lock(done.lock);
    done.finished = true;
    done.ran = ran;
    done.signal.notify_all();
}

void RequestQueue::RunPending()
{
    // The counter is reset before the batch is taken: a request queued in between costs a spare
    // wake-up at worst, not a lost one.
    uint64_t count;
    (void)!read(fWake, &count, sizeof(count));
    std::deque<Request> batch;
    {
        std::lock_guard<std::mutex> lock(fLock);
        batch.swap(fRequests);
    }
    // The queue's lock is free here, so work may post more; that waits for the next round.
    for (Request& request : batch) {
        request.work();
        if (request.done)
            Finish(*request.done, true);
    }
}

void RequestQueue::Close()
{
    std::deque<Request> dropped;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fClosed = true;
        dropped.swap(fRequests);
    }
    for (Request& request : dropped)
        if (request.done)
            Finish(*request.done, false);
}

} // namespace kit
