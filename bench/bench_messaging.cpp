// Messaging between two loopers against a bare mutex and condition-variable queue
// between two threads, handing over the same payload: a heap copy of a message.
// Ping-pong measures the latency of one hand-over and back; the stream measures
// throughput one way; ping-pong also reports p50 and p99 of its round trips. The
// ratios of medians are printed after the runs.

#include <app/Handler.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <atomic>
#include <condition_variable>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "Comparison.h"
#include "Percentiles.h"

namespace {

constexpr int kStreamLength = 10000;

BMessage make_payload()
{
    BMessage payload('load');
    payload.AddInt32("index", 7);
    payload.AddString("text", "a line of lyrics");
    return payload;
}

// Counts down to zero, then wakes the waiting benchmark thread.
class Countdown {
public:
    // Must run before the first message of a round is sent, because the receiving threads tick the
    // count down as soon as a message arrives.
    void Start(int count)
    {
        std::lock_guard lock(fMutex);
        fLeft = count;
    }
    bool Tick()
    {
        std::lock_guard lock(fMutex);
        // With a count of 2, the first tick leaves 1 and returns false, so the caller passes the
        // message on; the second reaches 0, wakes the waiter and returns true.
        if (--fLeft > 0)
            return false;
        fDone.notify_all();
        return true;
    }
    void Wait()
    {
        std::unique_lock lock(fMutex);
        // The predicate looks at the count itself, so a countdown that ended before Wait was
        // called returns at once and no wake-up is lost.
        fDone.wait(lock, [this] { return fLeft <= 0; });
    }

private:
    std::mutex fMutex;
    std::condition_variable fDone;
    int fLeft = 0;
};

// Sends every message it gets to its partner, until the countdown ends.
class Bouncer : public BHandler {
public:
    Bouncer(Countdown* countdown) : BHandler("bouncer"), fCountdown(countdown) {}
    void MessageReceived(BMessage* message) override
    {
        if (!fCountdown->Tick())
            partner->PostMessage(message);
    }
    // Set before the loopers run: MessageReceived uses it without a check.
    BLooper* partner = nullptr;

private:
    Countdown* fCountdown;
};

// Takes messages without answering. Tick's result is not needed, as nothing is sent on.
class StreamCounter : public BHandler {
public:
    StreamCounter(Countdown* countdown) : BHandler("counter"), fCountdown(countdown) {}
    void MessageReceived(BMessage*) override { fCountdown->Tick(); }

private:
    Countdown* fCountdown;
};

// Two running loopers whose bouncers post to each other. The pair owns all four objects but only
// borrows the countdown, which must outlive it.
struct LooperPair {
    explicit LooperPair(Countdown* countdown)
        : a(new BLooper("bench a")), b(new BLooper("bench b")), ha(new Bouncer(countdown)),
          hb(new Bouncer(countdown))
    {
        a->AddHandler(ha);
        b->AddHandler(hb);
        // The posts name no handler, so each bouncer is made its looper's preferred handler to
        // receive them.
        a->SetPreferredHandler(ha);
        b->SetPreferredHandler(hb);
        ha->partner = b;
        hb->partner = a;
        a->Run();
        b->Run();
    }
    ~LooperPair()
    {
        // Quit needs the looper locked, waits for its loop to end and deletes it. Only then can
        // the bouncers go, as no loop can call them any more.
        for (BLooper* looper : {a, b}) {
            looper->Lock();
            looper->Quit();
        }
        delete ha;
        delete hb;
    }
    BLooper* a;
    BLooper* b;
    Bouncer* ha;
    Bouncer* hb;
};

void BM_LooperPingPong(benchmark::State& state)
{
    Countdown countdown;
    LooperPair pair(&countdown);
    BMessage payload = make_payload();
    bench::Latencies latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A round trip is two deliveries: a's bouncer ticks 2 down to 1 and posts to b, whose
        // bouncer reaches 0 and posts nothing. No message is left in flight when the next round
        // starts.
        countdown.Start(2);
        pair.a->PostMessage(&payload);
        countdown.Wait();
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations() * 2);
}

// Posting and handling overlap here. A pass ends when the counter has handled the last message,
// not when the last one has been posted.
void BM_LooperStream(benchmark::State& state)
{
    Countdown countdown;
    BLooper* looper = new BLooper("bench stream");
    StreamCounter* counter = new StreamCounter(&countdown);
    looper->AddHandler(counter);
    looper->SetPreferredHandler(counter);
    looper->Run();
    BMessage payload = make_payload();
    for (auto _ : state) {
        countdown.Start(kStreamLength);
        for (int i = 0; i < kStreamLength; i++)
            looper->PostMessage(&payload);
        countdown.Wait();
    }
    state.SetItemsProcessed(state.iterations() * kStreamLength);
    looper->Lock();
    looper->Quit();
    delete counter;
}

// The bare queue: as bounded as a looper's, with the whole batch taken at once.
class BareQueue {
public:
    void Push(std::unique_ptr<BMessage> message)
    {
        std::unique_lock lock(fMutex);
        // Blocks the sender while 200 messages wait. The consumer may hold another batch it has
        // already taken, so up to 400 can be unhandled at once.
        fNotFull.wait(lock, [this] { return fItems.size() < 200; });
        fItems.push_back(std::move(message));
        fNotEmpty.notify_one();
    }
    // Empty once closed.
    std::deque<std::unique_ptr<BMessage>> TakeAll()
    {
        std::unique_lock lock(fMutex);
        // Closing does not drop messages: whatever is still queued is returned first, and an empty
        // batch comes back only when the queue is both closed and drained.
        fNotEmpty.wait(lock, [this] { return fClosed || !fItems.empty(); });
        std::deque<std::unique_ptr<BMessage>> batch;
        // The swap empties the queue in one step under the lock; the messages are handled after it
        // is released, so senders can refill meanwhile.
        batch.swap(fItems);
        fNotFull.notify_all();
        return batch;
    }
    void Close()
    {
        std::lock_guard lock(fMutex);
        fClosed = true;
        fNotEmpty.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fNotEmpty, fNotFull;
    std::deque<std::unique_ptr<BMessage>> fItems;
    bool fClosed = false;
};

// A thread that takes batches from its queue and calls handle for each message.
template <typename Handle> std::thread consumer(BareQueue& queue, Handle handle)
{
    // The thread keeps a reference to the queue and a copy of handle, so the queue and whatever
    // handle refers to must live until the thread is joined.
    return std::thread([&queue, handle] {
        for (;;) {
            auto batch = queue.TakeAll();
            if (batch.empty())
                return;
            for (auto& message : batch)
                handle(*message);
        }
    });
}

void BM_BarePingPong(benchmark::State& state)
{
    Countdown countdown;
    BareQueue toA, toB;
    // Follows the same course as the bouncers: a ticks 2 down to 1 and pushes a new heap copy to
    // b, which reaches 0 and stops.
    std::thread a = consumer(toA, [&](const BMessage& m) {
        if (!countdown.Tick())
            toB.Push(std::make_unique<BMessage>(m));
    });
    std::thread b = consumer(toB, [&](const BMessage& m) {
        if (!countdown.Tick())
            toA.Push(std::make_unique<BMessage>(m));
    });
    BMessage payload = make_payload();
    bench::Latencies latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        countdown.Start(2);
        toA.Push(std::make_unique<BMessage>(payload));
        countdown.Wait();
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    latencies.Report(state);
    state.SetItemsProcessed(state.iterations() * 2);
    // A consumer leaves its loop only once its queue is closed, so closing must come before
    // joining, and joining before the queues and countdown go out of scope.
    toA.Close();
    toB.Close();
    a.join();
    b.join();
}

void BM_BareStream(benchmark::State& state)
{
    Countdown countdown;
    BareQueue queue;
    std::thread worker = consumer(queue, [&](const BMessage&) { countdown.Tick(); });
    BMessage payload = make_payload();
    for (auto _ : state) {
        countdown.Start(kStreamLength);
        for (int i = 0; i < kStreamLength; i++)
            queue.Push(std::make_unique<BMessage>(payload));
        countdown.Wait();
    }
    state.SetItemsProcessed(state.iterations() * kStreamLength);
    queue.Close();
    worker.join();
}

// Much of the work happens on other threads, so wall-clock time is what counts. UseRealTime also
// adds "/real_time" to the benchmark names.
BENCHMARK(BM_LooperPingPong)->UseRealTime();
BENCHMARK(BM_BarePingPong)->UseRealTime();
BENCHMARK(BM_LooperStream)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStream)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

// These names must equal the registered ones, suffix included.
static bench::Comparison sPingPong("BM_LooperPingPong/real_time", "BM_BarePingPong/real_time");
static bench::Comparison sStream("BM_LooperStream/real_time", "BM_BareStream/real_time");
