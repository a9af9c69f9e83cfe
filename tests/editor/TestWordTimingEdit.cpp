/*
 * Checks the editing of word times inside a lyrics line, held in angle brackets, next to the
 * line's own tag in square brackets. The functions change the string or lines passed to them and
 * report what they did, partly as a status text built from keys, literals and numbers. Times come
 * in as milliseconds and line indexes count from 0. The last test runs the line and document
 * functions over the same lines one after another, so each expected result there is the input of
 * the next step.
 */
#include "editor/WordTimingEdit.h"

#include <gtest/gtest.h>

#include "editor/DocumentTagEdit.h"
#include "editor/LineTagEdit.h"

namespace {

// The line number is the one shown to the user: index 11 is reported as 12.
TLangText stamped(const std::string& word, int64 line)
{
    return TLangText().Key("StatBarStr_Stamped_Word_1").Literal(word)
        .Key("StatBarStr_Stamped_Word_2").Number(line);
}

// Spaces in a line, one stamp a second from 1 s on, until the line is done.
std::string stamp_whole_line(std::string line, char separator, int* stamps)
{
    *stamps = 0;
    for (int32 position = 1000;; position += 1000) {
        TWordStampResult result = stamp_next_word(&line, 4, position, 0, separator);
        // An unapplied stamp changed nothing and is not counted. The normal way out is lineDone,
        // which comes together with the stamp on the last word and so after the count.
        if (!result.edit.applied)
            return line;
        ++*stamps;
        if (result.lineDone)
            return line;
    }
}

} // namespace

TEST(WordTimingEdit, SpaceTimesEachWordInTurnAndTheFirstTagsTheLine)
{
    struct Case {
        const char* line;
        char separator;
        const char* timed;
        int stamps;
    } const cases[] = {
        {"Twinkle little star", ':',
            "[00:01:00]<00:01.00>Twinkle <00:02.00>little <00:03.00>star", 3},
        {"きらきら", '.', "[00:01.00]<00:01.00>き<00:02.00>ら<00:03.00>き<00:04.00>ら", 4},
        {"I love 東京", ':', "[00:01:00]<00:01.00>I <00:02.00>love <00:03.00>東<00:04.00>京", 4},
        // A line tag stays what it was; words already timed are passed by.
        {"[00:00:50]<00:00.70>a b", '.', "[00:00:50]<00:00.70>a <00:01.00>b", 1},
        {"[01:00]  spaced  out ", ':', "[01:00]  <00:01.00>spaced  <00:02.00>out ", 2},
    };
    for (const Case& c : cases) {
        int stamps = 0;
        EXPECT_EQ(stamp_whole_line(c.line, c.separator, &stamps), c.timed) << c.line;
        EXPECT_EQ(stamps, c.stamps) << c.line;
    }
}

TEST(WordTimingEdit, StampReportsTheWordAndALineWithNothingLeftIsDone)
{
    std::string line = "Hello world";
    // The offset is added to the position: 83456 - 456 = 83000 ms, which is 01:23.00 in both tags.
    TWordStampResult first = stamp_next_word(&line, 11, 83456, -456, ':');
    EXPECT_EQ(line, "[01:23:00]<01:23.00>Hello world");
    EXPECT_FALSE(first.lineDone);
    EXPECT_EQ(first.edit.status, stamped("Hello", 12));
    // "world" was the last untimed word, so this stamp also finishes the line.
    EXPECT_TRUE(stamp_next_word(&line, 11, 84000, 0, ':').lineDone);

    // An empty line, a line with only its tag and a fully timed line are all reported as done,
    // though nothing is applied.
    for (const char* nothingLeft : {"", "[00:01:00]", "<00:01.00>a <00:02.00>b"}) {
        std::string same = nothingLeft;
        TWordStampResult result = stamp_next_word(&same, 0, 5000, 0, ':');
        EXPECT_EQ(same, nothingLeft);
        EXPECT_FALSE(result.edit.applied) << nothingLeft;
        EXPECT_TRUE(result.lineDone) << nothingLeft;
    }
    // An offset never makes a time below zero.
    std::string early = "x";
    // 200 - 500 would be -300 ms, which is raised to zero for the line tag and the word tag alike.
    stamp_next_word(&early, 0, 200, -500, ':');
    EXPECT_EQ(early, "[00:00:00]<00:00.00>x");
}

TEST(WordTimingEdit, PlusAndMinusMoveTheWordTimedLastInItsOwnForm)
{
    // One step is 10 ms. The last word tag moves even if untimed words follow it, and it keeps its
    // separator and digits: 02:345 becomes 02:335. At zero, minus leaves the text alone but still
    // counts as applied.
    struct Case {
        const char* line;
        char direction;
        const char* moved;
    } const cases[] = {
        {"[00:01:00]<00:01.00>a <00:02.00>b c", '+', "[00:01:00]<00:01.00>a <00:02.01>b c"},
        {"<00:02:345>b", '-', "<00:02:335>b"},
        {"<00:00.00>a", '-', "<00:00.00>a"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        TTagEditResult result = nudge_last_word(&line, c.direction);
        EXPECT_EQ(line, c.moved) << c.line;
        EXPECT_TRUE(result.applied);
        EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Fined_Word_Tag")
                                     .Number(c.direction == '+' ? 10 : -10).Literal(" [ms]"));
    }
    // A line tag alone is not enough: without a word tag there is nothing to move.
    std::string untimed = "[00:01:00]a b";
    EXPECT_FALSE(nudge_last_word(&untimed, '+').applied);
    EXPECT_FALSE(nudge_last_word(&untimed, 'x').applied);
    EXPECT_EQ(untimed, "[00:01:00]a b");
}

TEST(WordTimingEdit, DeleteTakesOutTheWordTagsAndKeepsTheLineTag)
{
    std::string line = "[00:01:00]<00:01.00>a <00:02.00>b";
    TTagEditResult result = remove_line_word_tags(&line, 2);
    EXPECT_EQ(line, "[00:01:00]a b");
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Removed_Word_Tags").Number(3));
    // A second run still counts as applied, but changed is false because no word tag was left to
    // take out.
    EXPECT_TRUE(remove_line_word_tags(&line, 2).applied);
    EXPECT_FALSE(remove_line_word_tags(&line, 2).changed);
}

TEST(WordTimingEdit, LineModesKeepWordTagsAndTheWholeDocumentMovesThem)
{
    const std::string timed = "[00:01:00]<00:01.00>a <00:02.00>b";
    std::string line = timed;
    // Stamping replaces the line tag and leaves the word tags, even though the line now starts
    // later than its first word.
    stamp_line_tag(&line, 0, 5000, 0, true, '.');
    EXPECT_EQ(line, "[00:05.00]<00:01.00>a <00:02.00>b");
    // Moves 5000 ms to 5010 ms and writes the tag with the separator passed in, so the point
    // becomes a colon.
    nudge_line_tag(&line, '+', ':');
    EXPECT_EQ(line, "[00:05:01]<00:01.00>a <00:02.00>b");

    TLines lines = {timed, "<00:03.00>untagged line", "[00:04]<00:04.50>std", "plain"};
    // Every time moves by 1234 ms and is then cut to its own form: word tag 2000 becomes 3234,
    // shown as 03.23, and [00:04] becomes 5.234 s, shown as [00:05].
    shift_all_tags(&lines, 1234, '.');
    EXPECT_EQ(lines, (TLines{"[00:02.23]<00:02.23>a <00:03.23>b", "<00:04.23>untagged line",
                         "[00:05]<00:05.73>std", "plain"}));
    // Only line tags change form, so [00:02.23] becomes [00:02] while the word tags keep their
    // hundredths.
    convert_all_tags(&lines, false);
    EXPECT_EQ(lines, (TLines{"[00:02]<00:02.23>a <00:03.23>b", "<00:04.23>untagged line",
                         "[00:05]<00:05.73>std", "plain"}));
    // Takes out line and word tags together, unlike remove_line_word_tags, which spares the line
    // tag.
    TTagEditResult deleted = delete_all_tags(&lines);
    EXPECT_TRUE(deleted.changed);
    EXPECT_EQ(lines, (TLines{"a b", "untagged line", "std", "plain"}));
}
