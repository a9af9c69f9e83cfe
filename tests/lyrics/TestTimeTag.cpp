/*
 * Checks conversion between milliseconds and the bracketed time tags at the head of a lyrics line,
 * in the standard form with minutes and seconds and the extended form with hundredths. Writing
 * clamps and truncates, while reading takes bytes at fixed positions and accepts odd values, so
 * the two are not exact inverses.
 */
#include "lyrics/TimeTag.h"

#include <gtest/gtest.h>

namespace {

constexpr int32 kMinute = 60000;
constexpr int32 kSecond = 1000;

struct WriteCase {
    int32 time;
    const char* standard;
    const char* extended;
};

TEST(TimeTag, WritesBothFormsTruncatedAndBounded)
{
    // Times are cut, not rounded: 61999 ms is 1 min, 1 s and 999 ms, which gives 99 hundredths and
    // drops the last 9 ms. Negative times count as 0, and times above kMaxTagTime are written like
    // it.
    const WriteCase cases[] = {
        {kMinute + 23450, "[01:23]", "[01:23:45]"},
        {kMinute + 1999, "[01:01]", "[01:01:99]"},
        {7, "[00:00]", "[00:00:00]"},
        {-5, "[00:00]", "[00:00:00]"},
        {-1, "[00:00]", "[00:00:00]"},
        {0, "[00:00]", "[00:00:00]"},
        {kMaxTagTime, "[99:59]", "[99:59:99]"},
        {kMaxTagTime + 5, "[99:59]", "[99:59:99]"},
        {120 * kMinute, "[99:59]", "[99:59:99]"},
        {INT32_MIN, "[00:00]", "[00:00:00]"},
        {INT32_MAX, "[99:59]", "[99:59:99]"},
    };
    for (const WriteCase& c : cases) {
        // The old content must vanish, since the tag is assigned and not appended.
        std::string tag = "old content";
        EXPECT_TRUE(time_to_time_tag(c.time, &tag, false));
        EXPECT_EQ(tag, c.standard) << c.time;
        EXPECT_TRUE(time_to_time_tag(c.time, &tag, true));
        EXPECT_EQ(tag, c.extended) << c.time;
    }
}

struct ReadCase {
    const char* line;
    int32 time;
    bool extended;
};

TEST(TimeTag, ReadsByFixedPositionsWithoutRangeTests)
{
    // Minutes sit in bytes 1 and 2, seconds in 4 and 5, hundredths in 7 and 8 after a ":" or "."
    // in byte 6. In these cases a field whose first byte is no digit counts as 0, and 75 seconds
    // stay 75.
    const ReadCase cases[] = {
        {"[01:23:45]Hello", kMinute + 23450, true},
        {"[01:23]Hello", kMinute + 23 * kSecond, false},
        {"[01:23]", kMinute + 23 * kSecond, false},
        {"[01:23] ", kMinute + 23 * kSecond, false},
        {"[01:23.45]", kMinute + 23450, true},
        {"[00:75]x", 75 * kSecond, false},
        {"[xx:30]abc", 30 * kSecond, false},
        {"[ti:Title]", 0, false},
        {"[99:59:99]", kMaxTagTime, true},
        // Bytes 2 and 5 are not tested: ":" and "]" count as 10 and 45.
        {"[1:23]xy", 20 * kMinute + 75 * kSecond, false},
        // A digit right after a standard tag is lyric text, not hundredths.
        {"[01:23]5 apples", kMinute + 23 * kSecond, false},
        {"[01:23]45", kMinute + 23 * kSecond, false},
        {"[01:23-45]", kMinute + 23 * kSecond, false},
    };
    for (const ReadCase& c : cases) {
        int32 time = -1;
        // Starts as the opposite of the expected value, so a call that left it alone would fail.
        bool extended = !c.extended;
        EXPECT_TRUE(time_tag_to_time(c.line, &time, &extended)) << c.line;
        EXPECT_EQ(time, c.time) << c.line;
        EXPECT_EQ(extended, c.extended) << c.line;
    }
}

TEST(TimeTag, ReadTakesSecondFieldBytesAsSignedBytes)
{
    std::string line = "[0\xE3:4\x80]";
    int32 time = 0;
    bool extended = true;
    ASSERT_TRUE(time_tag_to_time(line, &time, &extended));
    // As signed bytes these are -29 and -128, giving -77 minutes and 40 - 176 = -136 seconds. The
    // casts keep the result the same where plain char is unsigned.
    EXPECT_EQ(time, (int8('\xE3') - '0') * kMinute + (40 + int8('\x80') - '0') * kSecond);
    EXPECT_FALSE(extended);
}

TEST(TimeTag, ReadRejectsTextWithoutTagAndLeavesOutputs)
{
    // "[1:23]" fails here for being one byte shorter than "[01:23]"; with two more bytes behind
    // it, the same head is read.
    for (const char* line : {"", "[01:23", "[1:23]", "Hello [01:23]", " [01:23]", "01:23:45]"}) {
        int32 time = 4242;
        bool extended = true;
        EXPECT_FALSE(time_tag_to_time(line, &time, &extended)) << line;
        EXPECT_EQ(time, 4242) << line;
        EXPECT_TRUE(extended) << line;
    }
}

TEST(TimeTag, EightBytesAreStillStandard)
{
    int32 time = 0;
    bool extended = true;
    ASSERT_TRUE(time_tag_to_time("[01:02]3", &time, &extended));
    EXPECT_FALSE(extended);
    EXPECT_EQ(time, kMinute + 2 * kSecond);
}

TEST(TimeTag, RemovesAnyBracketedHeadOnly)
{
    // The cut goes through the first "]" and happens only when the line starts with "[". What
    // stands between them need not be a time.
    const std::pair<const char*, const char*> cases[] = {
        {"[01:23]Hello", "Hello"},
        {"[Chorus] la", " la"},
        {"[01:23:45]", ""},
        {"Hello [01:23]", "Hello [01:23]"},
        {"[01:23 Hello", "[01:23 Hello"},
        {"x]y[z]", "x]y[z]"},
        {"[a]b]c", "b]c"},
        {"", ""},
    };
    for (const auto& [before, after] : cases) {
        std::string line = before;
        remove_time_tag(&line);
        EXPECT_EQ(line, after) << before;
    }
}

TEST(TimeTag, ReplacingATagKeepsTheRestByteForByte)
{
    std::string line = "[01:23]Hello";
    std::string tag;
    // The old tag has to go first, because the new one is simply put in front: 90500 ms gives
    // "[01:30:50]".
    remove_time_tag(&line);
    time_to_time_tag(kMinute + 30500, &tag, true);
    EXPECT_EQ(tag + line, "[01:30:50]Hello");
}

} // namespace
