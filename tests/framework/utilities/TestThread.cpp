/*
 * Checks the life of a TThread: created suspended, started by Resume, asked to stop by Terminate
 * and joined by Wait. The small subclasses report through atomics, since Execute runs on another
 * thread while the test polls. Stopping is cooperative: the looping subclasses test
 * TerminateRequested between short sleeps.
 */
#include "framework/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <support/OS.h>
#include "common/Eventually.h"

namespace {

// Counts its rounds until asked to stop.
class TCounter : public tovali::TThread {
public:
    TCounter(std::atomic<bool>* destroyed = nullptr)
        : TThread("counter thread", B_NORMAL_PRIORITY), fDestroyed(destroyed) {}
    // The flag lives outside the object, so a test can still read it after the object has deleted
    // itself.
    ~TCounter() override
    {
        if (fDestroyed != nullptr)
            *fDestroyed = true;
    }

    std::atomic<int> rounds = 0;

protected:
    int32 Execute() override
    {
        while (!TerminateRequested()) {
            rounds++;
            snooze(500);
        }
        return 7;
    }

private:
    std::atomic<bool>* fDestroyed;
};

TEST(Thread, RunsOnlyAfterResumeAndEndsOnTerminate)
{
    TCounter counter;
    EXPECT_TRUE(counter.IsSuspended());
    // Ten times the 500 microsecond pause between rounds, so a thread that had started by itself
    // would have counted by now.
    snooze(5000);
    EXPECT_EQ(counter.rounds, 0);

    ASSERT_TRUE(counter.Resume());
    ASSERT_TRUE(test::eventually([&] { return counter.rounds > 0; }));
    EXPECT_FALSE(counter.IsTerminated());
    EXPECT_FALSE(counter.IsSuspended());

    EXPECT_TRUE(counter.Terminate());
    EXPECT_TRUE(counter.Wait());
    EXPECT_TRUE(counter.IsTerminated());
}

// Suspends itself once, then counts one round.
class TSelfSuspender : public tovali::TThread {
public:
    TSelfSuspender() : TThread("self suspender", B_NORMAL_PRIORITY) {}
    // Execute writes this class's own members, so the thread must have ended before they go; the
    // base destructor runs only after that.
    ~TSelfSuspender() override
    {
        Terminate();
        Wait();
    }

    std::atomic<bool> suspended = false;
    std::atomic<int> rounds = 0;

protected:
    int32 Execute() override
    {
        // Suspend returns only after another thread calls Resume, so rounds is still 0 while the
        // test sees the thread suspended.
        suspended = Suspend();
        rounds++;
        return 0;
    }
};

TEST(Thread, SuspendsItselfUntilResumed)
{
    TSelfSuspender thread;
    ASSERT_TRUE(thread.Resume());
    ASSERT_TRUE(test::eventually([&] { return thread.IsSuspended(); }));
    EXPECT_EQ(thread.rounds, 0);
    // Suspending a thread that is already suspended reports false.
    EXPECT_FALSE(thread.Suspend());
    ASSERT_TRUE(thread.Resume());
    ASSERT_TRUE(test::eventually([&] { return thread.IsTerminated(); }));
    EXPECT_TRUE(thread.suspended);
    EXPECT_EQ(thread.rounds, 1);
}

// Kept outside the object because Execute may run during its destruction.
std::atomic<bool> sIdlerRunning = false;

// Idles until asked to stop, touching nothing of its own, so that it may still
// run while the object is being destroyed.
class TIdler : public tovali::TThread {
public:
    TIdler() : TThread("idler", B_NORMAL_PRIORITY) {}

protected:
    int32 Execute() override
    {
        sIdlerRunning = true;
        while (!TerminateRequested())
            snooze(500);
        return 0;
    }
};

TEST(Thread, DestroyingARunningThreadStopsItFirst)
{
    auto idler = std::make_unique<TIdler>();
    ASSERT_TRUE(idler->Resume());
    ASSERT_TRUE(test::eventually([] { return sIdlerRunning.load(); }));
    // The id is read first because the object is gone after reset. The lookup below is not polled:
    // the destructor must already have waited for the thread's end.
    thread_id id = idler->Thread();
    idler.reset();
    thread_info info;
    EXPECT_NE(get_thread_info(id, &info), B_OK);
}

TEST(Thread, RenamesItsPlatformThread)
{
    TCounter counter;
    ASSERT_TRUE(counter.SetName("renamed counter"));
    EXPECT_EQ(find_thread("renamed counter"), counter.Thread());
    counter.Resume();
    counter.Terminate();
    counter.Wait();
}

TEST(Thread, AnAutoDeletingThreadDeletesItselfWhenDone)
{
    std::atomic<bool> destroyed = false;
    TCounter* counter = new TCounter(&destroyed);
    // Set before Resume. After Terminate the object may vanish at any moment, so from then on only
    // the outside flag is read.
    counter->SetAutoDelete(true);
    ASSERT_TRUE(counter->Resume());
    ASSERT_TRUE(test::eventually([&] { return counter->rounds > 0; }));
    counter->Terminate();
    EXPECT_TRUE(test::eventually([&] { return destroyed.load(); }));
}

TEST(Thread, DestroyingANeverStartedThreadEndsIt)
{
    thread_id id = -1;
    {
        TCounter counter;
        id = counter.Thread();
        ASSERT_GE(id, 0);
    }
    thread_info info;
    // Polled, as the platform thread may outlast the destructor briefly.
    EXPECT_TRUE(test::eventually([&] { return get_thread_info(id, &info) != B_OK; }));
}

} // namespace
