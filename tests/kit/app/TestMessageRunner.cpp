/*
 * Runs BMessageRunner against a live looper and checks its pace, its count, its end and the
 * settings it refuses. Apart from the test of refused settings, each test aims a runner at a
 * RecordingLooper's recorder and blocks in WaitFor until enough copies have come. To show that a
 * runner has stopped, a test lets time pass in linger and looks at the count again. Hooks in
 * onMessage run while the test goes on, so what they share with it is atomic or under a mutex.
 */
#include <app/Message.h>
#include <app/MessageQueue.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/Idle.h"

using apptest::eventually;
using apptest::RecordingLooper;

namespace {

// Lets a runner that should have stopped show that it did not.
void linger()
{
    // At 2000 microseconds a copy, these 60 milliseconds leave room for about 30 copies, so a
    // runner still going would show in the count.
    snooze(60000);
    kit::wait_for_idle(apptest::kPatience);
}

} // namespace

TEST(MessageRunner, DeliversRepeatedlyUntilDeleted)
{
    RecordingLooper target;
    BMessage tick('tick');
    auto runner = std::make_unique<BMessageRunner>(BMessenger(target.recorder), &tick, 2000);
    ASSERT_EQ(runner->InitCheck(), B_OK);
    bigtime_t interval = 0;
    int32 count = 0;
    EXPECT_EQ(runner->GetInfo(&interval, &count), B_OK);
    EXPECT_EQ(interval, 2000);
    EXPECT_EQ(count, -1);

    ASSERT_TRUE(target.recorder->WaitFor(5));
    runner.reset();
    // A copy sent just before the deletion may still be on its way. Counting before things are
    // idle would make it look like one sent afterwards.
    kit::wait_for_idle(apptest::kPatience);
    size_t atDeletion = target.recorder->Count();
    linger();
    EXPECT_EQ(target.recorder->Count(), atDeletion);
    for (uint32 command : target.recorder->Commands())
        EXPECT_EQ(command, uint32('tick'));
}

TEST(MessageRunner, NoCopyComesBeforeItsInterval)
{
    constexpr bigtime_t kInterval = 20000;
    RecordingLooper target;
    std::mutex lock;
    std::vector<bigtime_t> arrivals;
    target.recorder->onMessage = [&](BMessage*) {
        std::lock_guard<std::mutex> guard(lock);
        arrivals.push_back(system_time());
    };
    bigtime_t start = system_time();
    BMessageRunner runner(BMessenger(target.recorder), BMessage('tick'), kInterval);
    ASSERT_TRUE(target.recorder->WaitFor(3));
    // The runner has no end, so a fourth copy may be appended while the loop reads the vector.
    std::lock_guard<std::mutex> guard(lock);
    // Copy 1 may come no earlier than 20000 microseconds after start, copy 2 no earlier than
    // 40000, copy 3 no earlier than 60000. Late copies pass.
    for (size_t i = 0; i < 3; i++)
        EXPECT_GE(arrivals[i] - start, bigtime_t(i + 1) * kInterval) << "copy " << i + 1;
}

TEST(MessageRunner, SetIntervalReschedules)
{
    RecordingLooper target;
    BMessageRunner runner(BMessenger(target.recorder), BMessage('slow'), 3600000000LL);
    linger();
    EXPECT_EQ(target.recorder->Count(), 0u);

    // The interval until here is an hour, so three copies can come only if the new one replaces
    // the wait already begun.
    ASSERT_EQ(runner.SetInterval(2000), B_OK);
    ASSERT_TRUE(target.recorder->WaitFor(3));

    ASSERT_EQ(runner.SetInterval(3600000000LL), B_OK);
    kit::wait_for_idle(apptest::kPatience);
    size_t afterChange = target.recorder->Count();
    linger();
    // At most the copy that was on its way while the interval changed.
    EXPECT_LE(target.recorder->Count(), afterChange + 1);
}

TEST(MessageRunner, CountedRunnerStops)
{
    RecordingLooper target;
    BMessageRunner runner(BMessenger(target.recorder), BMessage('once'), 1000, 3);
    ASSERT_TRUE(target.recorder->WaitFor(3));
    linger();
    EXPECT_EQ(target.recorder->Count(), 3u);
    EXPECT_EQ(runner.GetInfo(nullptr, nullptr), B_BAD_VALUE);

    // An interval of 0 is accepted with a count; without an end it is refused, as the next test
    // shows. The recorder already holds three copies, hence the wait for four.
    BMessageRunner soon(BMessenger(target.recorder), BMessage('now!'), 0, 1);
    ASSERT_EQ(soon.InitCheck(), B_OK);
    ASSERT_TRUE(target.recorder->WaitFor(4));
}

TEST(MessageRunner, RefusesSettingsThatMakeNoSense)
{
    BMessenger nowhere;
    BMessage message('none');
    // Each case spoils one thing: no message, a negative interval, a count of 0 or below -1, or no
    // pause in an endless run.
    struct Case {
        const BMessage* message;
        bigtime_t interval;
        int32 count;
    } cases[] = {{nullptr, 1000, 1}, {&message, -1, 1}, {&message, 1000, 0}, {&message, 1000, -2},
        {&message, 0, -1}};
    for (const Case& c : cases) {
        BMessageRunner runner(nowhere, c.message, c.interval, c.count);
        EXPECT_EQ(runner.InitCheck(), B_BAD_VALUE) << c.interval << " " << c.count;
    }
    BMessageRunner runner(nowhere, &message, 1000000, 2);
    EXPECT_EQ(runner.SetCount(0), B_BAD_VALUE);
    EXPECT_EQ(runner.SetInterval(-5), B_BAD_VALUE);
    EXPECT_EQ(runner.SetCount(5), B_OK);
    int32 count = 0;
    EXPECT_EQ(runner.GetInfo(nullptr, &count), B_OK);
    EXPECT_EQ(count, 5);
}

// A runner aimed at a looper of this process is run by that looper's own loop:
// while the looper is busy no copies gather in its queue, and afterwards they
// come at their pace again rather than in a burst.
TEST(MessageRunner, CopiesDoNotGatherBehindABusyLooper)
{
    constexpr bigtime_t kInterval = 2000;
    RecordingLooper target;
    // Stays at -1 if the hook never measured, which the final check for 0 would catch.
    std::atomic<int32> queuedWhileBusy{-1};
    std::atomic<bool> first{true};
    target.recorder->onMessage = [&](BMessage*) {
        if (!first.exchange(false))
            return;
        // Holds the looper for 40 milliseconds, 20 intervals. Copies posted regardless would be
        // waiting in the queue when it is counted.
        snooze(20 * kInterval);
        queuedWhileBusy = target.looper->MessageQueue()->CountMessages();
    };
    BMessageRunner runner(BMessenger(target.recorder), BMessage('tick'), kInterval);
    ASSERT_TRUE(target.recorder->WaitFor(3));
    EXPECT_EQ(queuedWhileBusy.load(), 0);
}

TEST(MessageRunner, ARunnerMayOutliveItsLooper)
{
    auto target = std::make_unique<RecordingLooper>();
    BMessageRunner runner(BMessenger(target->recorder), BMessage('tick'), 1000);
    ASSERT_TRUE(target->recorder->WaitFor(2));
    target.reset();
    EXPECT_NE(runner.SetInterval(2000), B_OK);
    EXPECT_NE(runner.GetInfo(nullptr, nullptr), B_OK);
}
