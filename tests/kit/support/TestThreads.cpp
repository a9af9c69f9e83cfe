/*
 * Takes threads through their life: spawned suspended, started by a resume or a wait, found by
 * name, given priorities, and ended by returning, exiting or being killed before they start. The
 * small thread functions receive either a number packed into the data pointer or a pointer to an
 * atomic counter. Several tests keep a thread alive by blocking it on a semaphore called gate;
 * they must release it before waiting for the thread, and delete it only after the thread has
 * ended.
 */
#include <support/OS.h>

#include <atomic>
#include <cstring>
#include <unistd.h>
#include <gtest/gtest.h>
#include "common/Eventually.h"

namespace {

// The number travels inside the pointer itself, so nothing has to outlive the call; -1 survives
// the trip through intptr_t and back.
status_t return_argument(void* data)
{
    return status_t(reinterpret_cast<intptr_t>(data));
}

status_t count_and_return(void* data)
{
    ++*static_cast<std::atomic<int>*>(data);
    return 7;
}

// The acquire's status becomes the exit value, so a thread let through its gate ends with B_OK.
status_t wait_on_semaphore(void* data)
{
    return acquire_sem(sem_id(reinterpret_cast<intptr_t>(data)));
}

// exit_thread does not come back, so the exit value is 42 and the return is not reached.
status_t exit_early(void*)
{
    exit_thread(42);
    return 0;
}

// The counter rises only after the suspension, so it stays 0 until another thread resumes this
// one.
status_t suspend_self(void* data)
{
    suspend_thread(find_thread(nullptr));
    ++*static_cast<std::atomic<int>*>(data);
    return B_OK;
}

void* as_data(intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

} // namespace

TEST(Threads, SpawnedThreadWaitsForResume)
{
    std::atomic<int> runs{0};
    thread_id thread = spawn_thread(count_and_return, "waiting", B_NORMAL_PRIORITY, &runs);
    ASSERT_GT(thread, 0);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
    // Gives a thread that had wrongly started the time to show itself in the counter.
    snooze(20000);
    EXPECT_EQ(runs, 0);

    ASSERT_EQ(resume_thread(thread), B_OK);
    status_t exitValue = 0;
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, 7);
    EXPECT_EQ(runs, 1);
    // A successful wait uses up the id, so a second wait or a resume no longer knows the thread.
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_BAD_THREAD_ID);
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(Threads, WaitGivesTheExitValue)
{
    struct Case {
        thread_func function;
        intptr_t argument;
        status_t expected;
    } cases[] = {
        {return_argument, 5, 5},
        {return_argument, -1, -1},
        {exit_early, 0, 42},
    };
    for (const Case& c : cases) {
        thread_id thread = spawn_thread(c.function, "exit value", B_NORMAL_PRIORITY, as_data(c.argument));
        ASSERT_EQ(resume_thread(thread), B_OK);
        status_t exitValue = 0;
        // The wait's own status is separate from the exit value: the row with -1 still expects
        // B_OK here.
        ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
        EXPECT_EQ(exitValue, c.expected);
    }
    EXPECT_EQ(wait_for_thread(12345678, nullptr), B_BAD_THREAD_ID);
}

TEST(Threads, WaitingStartsAFreshThread)
{
    std::atomic<int> runs{0};
    thread_id thread = spawn_thread(count_and_return, "fresh", B_NORMAL_PRIORITY, &runs);
    status_t exitValue = 0;
    // There is no resume before this; the wait itself starts the spawned thread, or it would block
    // for ever.
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, 7);
    EXPECT_EQ(runs, 1);
}

TEST(Threads, FindsFullNamesUntilTheThreadEnds)
{
    const char* name = "VorlaneD Communication Manager";
    // At 30 bytes the name fits the 31 that are kept, so it must come back whole.
    ASSERT_EQ(std::strlen(name), 30u);
    sem_id gate = create_sem(0, "gate");
    thread_id thread = spawn_thread(wait_on_semaphore, name, B_NORMAL_PRIORITY, as_data(gate));
    ASSERT_EQ(resume_thread(thread), B_OK);

    // The thread is blocked on its gate, which keeps it alive for all the lookups below.
    EXPECT_EQ(find_thread(name), thread);
    // A leading part of the name is not a match.
    EXPECT_EQ(find_thread("VorlaneD Communication"), B_NAME_NOT_FOUND);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_STREQ(info.name, name);
    EXPECT_EQ(info.team, getpid());

    ASSERT_EQ(rename_thread(thread, "VorlaneE Communication Manager"), B_OK);
    EXPECT_EQ(find_thread(name), B_NAME_NOT_FOUND);
    EXPECT_EQ(find_thread("VorlaneE Communication Manager"), thread);

    release_sem(gate);
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_EQ(find_thread("VorlaneE Communication Manager"), B_NAME_NOT_FOUND);
    delete_sem(gate);
}

TEST(Threads, LongNamesKeepThirtyOneBytes)
{
    std::string longName(40, 'n');
    sem_id gate = create_sem(0, "gate");
    thread_id thread = spawn_thread(wait_on_semaphore, longName.c_str(), B_NORMAL_PRIORITY, as_data(gate));
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    // Of the 40 bytes only the first 31 are stored. A lookup with all 40 still finds the thread,
    // so callers need not shorten the name themselves.
    EXPECT_EQ(std::string(info.name), longName.substr(0, 31));
    EXPECT_EQ(find_thread(longName.c_str()), thread);
    // Killing is allowed because this thread was never resumed. It can still be waited for, and
    // reports B_ERROR as its exit value.
    EXPECT_EQ(kill_thread(thread), B_OK);
    status_t exitValue = 0;
    EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, B_ERROR);
    delete_sem(gate);
}

TEST(Threads, TheMainThreadHasAnIdAndCanBeNamed)
{
    // This thread was not made by spawn_thread, yet it has an id, and asking again gives the same
    // one.
    thread_id self = find_thread(nullptr);
    ASSERT_GT(self, 0);
    EXPECT_EQ(find_thread(nullptr), self);
    ASSERT_EQ(rename_thread(self, "main thread of the test"), B_OK);
    EXPECT_EQ(find_thread("main thread of the test"), self);
    // A thread waiting for its own end would never wake, so the call is refused.
    EXPECT_EQ(wait_for_thread(self, nullptr), B_NOT_ALLOWED);
}

TEST(Threads, IdsCountUp)
{
    thread_id first = spawn_thread(return_argument, "a", B_NORMAL_PRIORITY, nullptr);
    thread_id second = spawn_thread(return_argument, "b", B_NORMAL_PRIORITY, nullptr);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    // Both threads are started and finished by these waits, so the third id shows that ended
    // threads' ids are not handed out again.
    wait_for_thread(first, nullptr);
    wait_for_thread(second, nullptr);
    thread_id third = spawn_thread(return_argument, "c", B_NORMAL_PRIORITY, nullptr);
    EXPECT_GT(third, second);
    wait_for_thread(third, nullptr);
}

TEST(Threads, PriorityIsRecordedAndReturned)
{
    sem_id gate = create_sem(0, "gate");
    thread_id thread = spawn_thread(wait_on_semaphore, "priority", B_NORMAL_PRIORITY, as_data(gate));
    resume_thread(thread);
    // Each call returns the priority it replaces: first the one given at spawn, then the one set
    // here.
    EXPECT_EQ(set_thread_priority(thread, B_LOW_PRIORITY), B_NORMAL_PRIORITY);
    EXPECT_EQ(set_thread_priority(thread, B_DISPLAY_PRIORITY), B_LOW_PRIORITY);
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_EQ(info.priority, B_DISPLAY_PRIORITY);
    EXPECT_EQ(set_thread_priority(thread, -3), B_BAD_VALUE);
    EXPECT_EQ(set_thread_priority(987654, B_LOW_PRIORITY), B_BAD_THREAD_ID);
    release_sem(gate);
    wait_for_thread(thread, nullptr);
    delete_sem(gate);
}

TEST(Threads, AThreadSuspendsItselfUntilResumed)
{
    std::atomic<int> runs{0};
    thread_id thread = spawn_thread(suspend_self, "suspends", B_NORMAL_PRIORITY, &runs);
    resume_thread(thread);
    // The thread suspends itself at a moment this side cannot know, so its state is polled.
    // Resuming it too early would find it still running and be refused.
    ASSERT_TRUE(test::eventually([&] {
        thread_info info;
        return get_thread_info(thread, &info) == B_OK && info.state == B_THREAD_SUSPENDED;
    }));
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(resume_thread(thread), B_OK);
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
    EXPECT_EQ(runs, 1);
}

TEST(Threads, OtherRunningThreadsCannotBeSuspendedOrKilled)
{
    sem_id gate = create_sem(0, "gate");
    thread_id thread = spawn_thread(wait_on_semaphore, "running", B_NORMAL_PRIORITY, as_data(gate));
    // A thread that has not started is already suspended, so suspending it again succeeds.
    EXPECT_EQ(suspend_thread(thread), B_OK);
    resume_thread(thread);
    // From the first resume on the thread counts as running, even while it blocks on the gate.
    EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_STATE);
    EXPECT_EQ(suspend_thread(thread), B_NOT_ALLOWED);
    EXPECT_EQ(kill_thread(thread), B_NOT_ALLOWED);
    release_sem(gate);
    // Starts at -5 so that a B_OK found below can only have come from the thread.
    status_t exitValue = -5;
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, B_OK);
    delete_sem(gate);
}
