#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kit {

// Work that other threads hand to the one thread that owns a connection. The
// owner waits on WakeDescriptor() together with its connection and runs what is
// queued; posting writes to that descriptor, so the owner never polls on a timer.
class RequestQueue {
public:
    RequestQueue();
    ~RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;

    // Queues the work; false (and the work dropped) once the queue is closed.
    bool Post(std::function<void()> work);
    // Queues the work and waits until it has run; false when it never will
    // because the queue closed first.
    bool Call(std::function<void()> work);

    // The owner's side.
    int WakeDescriptor() const { return fWake; }
    // Runs everything queued so far, in order.
    void RunPending();
    // Refuses further work and answers every waiting Call with false.
    void Close();

private:
    struct Completion;
    struct Request {
        std::function<void()> work;
        std::shared_ptr<Completion> done;
    };

    bool Enqueue(Request request);
    static void Finish(Completion& done, bool ran);

    int fWake = -1;
    std::mutex fLock;
    std::deque<Request> fRequests;
    bool fClosed = false;
};

} // namespace kit
