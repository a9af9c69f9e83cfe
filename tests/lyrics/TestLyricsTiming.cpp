#include "lyrics/LyricsTiming.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kSong = {
    "untagged title line",
    "[00:10:00]first",
    "second, not yet stamped",
    "[00:20]third",
    "[00:15:50]fourth, stamped out of order",
    "",
};

} // namespace

TEST(LyricsTiming, ReplayStartsBeforeTheLineOrTheNearestTaggedLineAbove)
{
    struct Case {
        int32 index;
        int32 lead;
        int32 start;
    };
    const Case cases[] = {
        {1, 3000, 7000},
        {2, 3000, 7000},   // untagged: from the line above
        {3, 3000, 17000},
        {4, 3000, 12500},
        {5, 3000, 12500},  // the empty last line
        {0, 3000, 0},      // nothing tagged above
        {1, 12000, 0},     // never before the song's start
        {99, 3000, 12500}, // past the end: the last tagged line
    };
    for (const Case& c : cases)
        EXPECT_EQ(replay_start(kSong, c.index, c.lead), c.start) << c.index;
    EXPECT_EQ(replay_start({}, 0, 3000), 0);
}

TEST(LyricsTiming, TheSungLineIsTheLastWhoseTagHasPassed)
{
    struct Case {
        int32 position;
        int32 line;
    };
    const Case cases[] = {
        {0, -1},
        {9999, -1},
        {10000, 1},
        {15499, 1},
        {15500, 4},  // the later line in order wins over the earlier tag
        {19999, 4},
        {20000, 4},
        {600000, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sung_line(kSong, c.position), c.line) << c.position;
    EXPECT_EQ(sung_line({"[00:01]a", "[00:03]b", "[00:02]c"}, 2500), 2);
    EXPECT_EQ(sung_line({}, 1000), -1);
}
