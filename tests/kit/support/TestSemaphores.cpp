/*
 * Checks counting semaphores: taking and releasing units, timeouts, and waking waiters by release
 * or deletion. Waiters run on their own threads and store their status in atomics that start at 1,
 * a value no finished call leaves there.
 */
#include <support/OS.h>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(Semaphores, CountAndTimeOut)
{
    sem_id sem = create_sem(2, "FrontEnd Mailbox");
    ASSERT_GT(sem, 0);
    EXPECT_EQ(acquire_sem(sem), B_OK);
    EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_OK);
    int32 count = -1;
    ASSERT_EQ(get_sem_count(sem, &count), B_OK);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    bigtime_t start = system_time();
    EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 20000), B_TIMED_OUT);
    EXPECT_GE(system_time() - start, 20000);
    EXPECT_EQ(acquire_sem_etc(sem, 1, B_ABSOLUTE_TIMEOUT, system_time() + 10000), B_TIMED_OUT);

    EXPECT_EQ(release_sem_etc(sem, 3, 0), B_OK);
    // A request is all or nothing: with a count of 3, asking for 4 takes none, so the next call
    // still gets all 3.
    EXPECT_EQ(acquire_sem_etc(sem, 4, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
    EXPECT_EQ(acquire_sem_etc(sem, 3, B_RELATIVE_TIMEOUT, 0), B_OK);
    EXPECT_EQ(acquire_sem_etc(sem, 0, 0, 0), B_BAD_VALUE);

    sem_info info;
    ASSERT_EQ(get_sem_info(sem, &info), B_OK);
    EXPECT_STREQ(info.name, "FrontEnd Mailbox");
    // The last successful acquire was made by this thread.
    EXPECT_EQ(info.latest_holder, find_thread(nullptr));
    EXPECT_EQ(delete_sem(sem), B_OK);
    EXPECT_EQ(delete_sem(sem), B_BAD_SEM_ID);
    EXPECT_EQ(release_sem(sem), B_BAD_SEM_ID);
    EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);
}

TEST(Semaphores, ReleaseWakesAWaiter)
{
    sem_id sem = create_sem(0, "handoff");
    std::atomic<status_t> result{1};
    std::thread waiter([&] { result = acquire_sem(sem); });
    snooze(10000);
    EXPECT_EQ(result, 1);
    release_sem(sem);
    waiter.join();
    EXPECT_EQ(result, B_OK);
    delete_sem(sem);
}

TEST(Semaphores, DeletingWakesEveryWaiterWithAnError)
{
    sem_id sem = create_sem(0, "doomed");
    std::atomic<int> waiting{0};
    std::atomic<status_t> results[3] = {1, 1, 1};
    std::thread waiters[3];
    for (int i = 0; i < 3; i++) {
        // The index is captured by value because the loop changes it while the threads run. The
        // third waiter has a ten-second timeout and the others none, so deletion must end both
        // kinds of wait.
        waiters[i] = std::thread([&, i] {
            ++waiting;
            results[i] = acquire_sem_etc(sem, 1, i == 2 ? B_RELATIVE_TIMEOUT : 0, 10000000);
        });
    }
    while (waiting < 3)
        snooze(1000);
    // The counter rises just before each acquire, so the threads need a little longer to be really
    // blocked.
    snooze(10000);
    ASSERT_EQ(delete_sem(sem), B_OK);
    for (int i = 0; i < 3; i++) {
        waiters[i].join();
        EXPECT_EQ(results[i], B_BAD_SEM_ID);
    }
}
