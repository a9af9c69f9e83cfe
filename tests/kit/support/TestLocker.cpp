/*
 * Checks BLocker's recursive locking between threads and BAutolock's release at the end of a
 * scope. The first test takes the lock twice, lets a second thread fail to get it, then hands it
 * to a third. The second test also applies BAutolock to a type with only Lock and Unlock.
 */
#include <support/Autolock.h>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Something that locks like a looper: Lock() may fail.
struct Lockable {
    bool canLock = true;
    int locks = 0;
    // A refused lock leaves the count alone, so a stray Unlock would show up as -1.
    bool Lock() { return canLock && ++locks > 0; }
    void Unlock() { locks--; }
};

} // namespace

TEST(Locker, IsRecursiveForItsHolderOnly)
{
    BLocker locker("window lock");
    EXPECT_STREQ(locker.Name(), "window lock");
    EXPECT_FALSE(locker.IsLocked());
    ASSERT_TRUE(locker.Lock());
    ASSERT_TRUE(locker.Lock());
    EXPECT_EQ(locker.CountLocks(), 2);
    EXPECT_EQ(locker.LockingThread(), find_thread(nullptr));
    EXPECT_TRUE(locker.IsLocked());

    // The value 1 marks a call that hasn't returned yet.
    std::atomic<status_t> tried{1}, timed{1}, later{1};
    std::atomic<bool> seenLocked{true};
    std::thread other([&] {
        seenLocked = locker.IsLocked();
        // Unlocking from a thread that isn't the holder must do nothing: the count is still 2
        // afterwards.
        locker.Unlock();
        tried = locker.LockWithTimeout(0);
        timed = locker.LockWithTimeout(10000);
    });
    other.join();
    EXPECT_FALSE(seenLocked);
    EXPECT_EQ(tried, B_WOULD_BLOCK);
    EXPECT_EQ(timed, B_TIMED_OUT);
    EXPECT_EQ(locker.CountLocks(), 2);

    locker.Unlock();
    EXPECT_TRUE(locker.IsLocked());
    std::thread waiter([&] {
        later = locker.LockWithTimeout(5000000);
        locker.Unlock();
    });
    snooze(10000);
    // One of two levels is still held, so the waiter must still be blocked.
    EXPECT_EQ(later, 1);
    locker.Unlock();
    waiter.join();
    EXPECT_EQ(later, B_OK);
    EXPECT_EQ(locker.CountLocks(), 0);
    EXPECT_EQ(locker.LockingThread(), -1);
}

TEST(Locker, AutolockHoldsForItsScope)
{
    BLocker locker;
    {
        BAutolock lock(locker);
        EXPECT_TRUE(lock.IsLocked());
        BAutolock again(&locker);
        EXPECT_EQ(locker.CountLocks(), 2);
        // An early release drops one level; the outer guard keeps the other until the scope ends.
        again.Unlock();
        EXPECT_EQ(locker.CountLocks(), 1);
    }
    EXPECT_EQ(locker.CountLocks(), 0);

    Lockable looper;
    {
        BAutolock lock(&looper);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_EQ(looper.locks, 1);
    }
    EXPECT_EQ(looper.locks, 0);
    looper.canLock = false;
    {
        BAutolock lock(looper);
        EXPECT_FALSE(lock.IsLocked());
    }
    EXPECT_EQ(looper.locks, 0);
    BAutolock none(static_cast<BLocker*>(nullptr));
    EXPECT_FALSE(none.IsLocked());
}
