/*
 * Checks the conversions between bracketed lyric lines, timed entries in milliseconds, plain text
 * and LRC text. The expected values fix how line starts are marked and which tags are rewritten.
 */
#include <gtest/gtest.h>

#include "songtags/SyncedLyrics.h"

namespace {

using Lines = std::vector<std::string>;
using Entries = std::vector<TSyncedEntry>;

} // namespace

TEST(SyncedLyrics, LinesAndWordsBecomeEntriesAndComeBack)
{
    Lines lines = {
        "[00:01:00]<00:01:00>first <00:02:00>second",
        "untimed line",
        "[00:03:00]whole line",
        "[00:04:00]<00:04:50>late <00:05:00>start",
        "[00:06:00]",
    };
    // A line that starts before its first word needs an entry of its own: 4000 holds only the
    // newline and "late" follows at 4500. The untimed line is dropped, so it can't come back.
    Entries expected = {{1000, "first"}, {2000, " second"}, {3000, "\nwhole line"},
        {4000, "\n"}, {4500, "late"}, {5000, " start"}, {6000, "\n"}};
    EXPECT_EQ(synced_entries(lines), expected);
    EXPECT_EQ(lines_from_synced(expected),
        (Lines{"[00:01:00]<00:01:00>first <00:02:00>second", "[00:03:00]whole line",
            "[00:04:00]<00:04:50>late <00:05:00>start", "[00:06:00]"}));
}

TEST(SyncedLyrics, EntriesWithoutLineStartsAreOneLineEachAndTrailingLineEndsEndLines)
{
    EXPECT_EQ(lines_from_synced({{1000, "one"}, {2000, "two"}}),
        (Lines{"[00:01:00]one", "[00:02:00]two"}));
    // A newline at the end closes the line, so the next entry opens one. Word times appear only
    // where a line has several entries.
    EXPECT_EQ(lines_from_synced({{1000, "one\n"}, {2000, "two "}, {2500, "more\n"}, {3000, "x"}}),
        (Lines{"[00:01:00]one", "[00:02:00]<00:02:00>two <00:02:50>more", "[00:03:00]x"}));
    EXPECT_TRUE(lines_from_synced({}).empty());
}

TEST(SyncedLyrics, PlainAndLrcTexts)
{
    Lines lines = {"[00:01:00]<00:01:00>first <00:02:00>second", "plain", "[00:03]std"};
    EXPECT_EQ(plain_lyrics(lines), "first second\nplain\nstd");
    EXPECT_EQ(lrc_lyrics(lines), "[00:01.00]<00:01.00>first <00:02.00>second\nplain\n[00:03]std");
    // Only the separators of tags take the dot; what merely looks like a tag keeps its bytes.
    EXPECT_EQ(lrc_lyrics({"[01:02:03]<01:02:03>a <01:03.04>b <01:02:345>c <0:05:06>d",
                  "[01:02]<01:02>at 12:30"}),
        "[01:02.03]<01:02.03>a <01:03.04>b <01:02.345>c <0:05:06>d\n[01:02]<01:02>at 12:30");
    // A CR LF pair counts as one line end, blank lines inside are kept, and a final line end adds
    // no empty line.
    EXPECT_EQ(split_lyrics_text("a\r\nb\rc\n\nd\n"), (Lines{"a", "b", "c", "", "d"}));
}
