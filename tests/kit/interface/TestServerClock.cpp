#include <gtest/gtest.h>

#include <interface/display/ServerClock.h>

TEST(ServerClock, AnEventReadLateKeepsTheMomentItHappened)
{
    kit::ServerClock clock;
    // Server time 5000 ms read at 1 s of system time: the offset is -4 s.
    EXPECT_EQ(clock.LocalTime(5000, 1000000), 1000000);
    // Pressed 100 ms later, read only 400 ms later (its queue was busy).
    EXPECT_EQ(clock.LocalTime(5100, 1400000), 1100000);
    // Read sooner than any before: the offset gets smaller, and stays so.
    EXPECT_EQ(clock.LocalTime(5200, 1190000), 1190000);
    EXPECT_EQ(clock.LocalTime(5300, 1600000), 1290000);
    // An event without a server time happened when it was read.
    EXPECT_EQ(clock.LocalTime(0, 1700000), 1700000);
}

TEST(ServerClock, TheServersTimeWrapsAroundWithoutAJump)
{
    kit::ServerClock clock;
    uint32 last = 0xffffffffu - 99;
    EXPECT_EQ(clock.LocalTime(last, 5000000), 5000000);
    // 150 ms later the server's 32-bit milliseconds have wrapped.
    EXPECT_EQ(clock.LocalTime(50, 5150000), 5150000);
    EXPECT_EQ(clock.LocalTime(60, 5170000), 5160000);
}
