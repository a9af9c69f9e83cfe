/*
 * Checks the operations that edit the tag at the head of one line: stamping a play position,
 * nudging by one step, and removing. They work on a string in place, without a window, and return
 * the same kind of result as the document-wide operations. Stamp and remove take the line's index
 * from 0 but report its number from 1, so index 11 is expected as 12.
 */
#include "editor/LineTagEdit.h"

#include <gtest/gtest.h>

#include "framework/LLT.h"

namespace {

constexpr int32 kPosition = 83456; // 1 min 23.456 s

TLangText inserted(int64 line)
{
    return TLangText().Key("StatBarStr_Inserted_New_Tag").Number(line);
}

// The difference is the new time minus the old one in milliseconds, negative when the tag moves
// back.
TLangText replaced(int64 line, int64 difference)
{
    return TLangText().Key("StatBarStr_Replaced_Tag_1").Number(line)
        .Key("StatBarStr_Replaced_Tag_2").Number(difference).Key("StatBarStr_Replaced_Tag_3");
}

// The time to stamp is position plus offset; extended chooses the form written, whatever form the
// old tag had.
struct StampCase {
    const char* line;
    int32 position;
    int32 offset;
    bool extended;
    const char* expected;
    TLangText status;
};

TEST(LineTagEdit, StampInsertsOrReplacesTheHeadTagInTheModesForm)
{
    // A worked row: 80000 plus an offset of 250 is 80250, written as 01:20:25, and against the old
    // 01:30, which is 90000, the difference is -9750. Stamping cuts the digits its form can't hold
    // and doesn't round them: 83456 becomes 01:23:45. The rows with twice INT32_MIN or INT32_MAX
    // need a sum that doesn't wrap in 32 bits.
    const StampCase cases[] = {
        {"Hello", kPosition, 0, true, "[01:23:45]Hello", inserted(12)},
        {"Hello", kPosition, 0, false, "[01:23]Hello", inserted(12)},
        // The difference is taken before the tag is written in its form.
        {"[01:20:00]Hello", kPosition, 0, true, "[01:23:45]Hello", replaced(12, 3456)},
        {"[01:20:00]Hello", kPosition, 0, false, "[01:23]Hello", replaced(12, 3456)},
        {"[ti:Title]", kPosition, 0, false, "[01:23]", replaced(12, kPosition)},
        {"[01:30]  sung", 80000, 250, true, "[01:20:25]  sung", replaced(12, -9750)},
        // The offset never makes a time below zero.
        {"x", 200, -500, false, "[00:00]x", inserted(12)},
        {"[00:05]x", 200, -500, true, "[00:00:00]x", replaced(12, -5000)},
        {"x", INT32_MIN, INT32_MIN, true, "[00:00:00]x", inserted(12)},
        {"x", INT32_MAX, INT32_MAX, false, "[99:59]x", inserted(12)},
        {"", kPosition, 0, false, "[01:23]", inserted(12)},
        // A bracketed head too short to be a tag is lyric text.
        {"[ab]", kPosition, 0, true, "[01:23:45][ab]", inserted(12)},
    };
    for (const StampCase& c : cases) {
        std::string line = c.line;
        TTagEditResult result = stamp_line_tag(&line, 11, c.position, c.offset, c.extended);
        EXPECT_EQ(line, c.expected) << c.line;
        EXPECT_TRUE(result.applied);
        EXPECT_TRUE(result.changed) << c.line;
        EXPECT_EQ(result.status, c.status) << c.line;
    }
}

// The tag reads as 83450 while the position is 83456, so the status reports a difference of 6
// although the text written is the same as before.
TEST(LineTagEdit, StampReportsTheSameTagAsUnchanged)
{
    std::string line = "[01:23:45]Hello";
    TTagEditResult result = stamp_line_tag(&line, 0, kPosition, 0, true);
    EXPECT_EQ(line, "[01:23:45]Hello");
    EXPECT_TRUE(result.applied);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.status, replaced(1, 6));
}

// The step is the signed amount expected in the status: 1000 for a standard tag, 10 for an
// extended one.
struct NudgeCase {
    const char* line;
    char direction;
    const char* expected;
    int32 step;
};

TEST(LineTagEdit, NudgeMovesByOneStepOfTheTagsOwnForm)
{
    // The tag's own form picks the step, and there is no mode to pass in. A tag with a point
    // before the hundredths counts as extended and is written back with a colon.
    const NudgeCase cases[] = {
        {"[01:23]Hello", '+', "[01:24]Hello", 1000},
        {"[01:23:45]Hello", '-', "[01:23:44]Hello", -10},
        {"[01:23:45]Hello", '+', "[01:23:46]Hello", 10},
        {"[01:23.45] x", '+', "[01:23:46] x", 10},
        {"[ti:Title]", '+', "[00:01]", 1000},
        // A lyric that starts with a digit stays text behind a standard tag.
        {"[01:23]5 apples", '+', "[01:24]5 apples", 1000},
        // Bounds: the step is still reported as asked.
        {"[00:00]x", '-', "[00:00]x", -1000},
        {"[00:00:00]x", '-', "[00:00:00]x", -10},
        {"[99:59:99]x", '+', "[99:59:99]x", 10},
        // A damaged field reads below zero; the nudge writes a readable tag.
        {"[0/:00]x", '+', "[00:00]x", 1000},
    };
    for (const NudgeCase& c : cases) {
        std::string line = c.line;
        TTagEditResult result = nudge_line_tag(&line, c.direction);
        EXPECT_EQ(line, c.expected) << c.line << c.direction;
        EXPECT_TRUE(result.applied);
        EXPECT_EQ(result.status,
            TLangText().Key("StatBarStr_Fined_One_Time_Tag").Number(c.step).Literal(" [ms]"));
    }
}

TEST(LineTagEdit, NudgeLeavesLinesWithoutATagAndOtherKeysAlone)
{
    // The first four have no readable tag at the start, [1:23] being too short for one; the last
    // has a tag, but '*' is no direction. Not applied together with an empty status lets the
    // caller tell this from a nudge held at a bound.
    const std::pair<const char*, char> cases[] = {
        {"Hello", '+'}, {"[1:23]", '-'}, {"", '+'}, {"Hello [01:23]", '-'}, {"[01:23]x", '*'},
    };
    for (const auto& [text, direction] : cases) {
        std::string line = text;
        TTagEditResult result = nudge_line_tag(&line, direction);
        EXPECT_EQ(line, text);
        EXPECT_FALSE(result.applied) << text;
        EXPECT_TRUE(result.status.IsEmpty());
    }
}

TEST(LineTagEdit, RemoveStripsAnyBracketedHeadAndReportsEvenWithoutOne)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[01:23]Hello", "Hello"}, {"[Chorus] la", " la"}, {"[ab]", ""},
        {"Hello", "Hello"}, {"[01:23 Hello", "[01:23 Hello"},
    };
    for (const auto& [text, expected] : cases) {
        std::string line = text;
        TTagEditResult result = remove_line_tag(&line, 11);
        EXPECT_EQ(line, expected);
        EXPECT_TRUE(result.applied);
        // Compares the characters, since line is a string; "Hello" therefore counts as applied yet
        // unchanged.
        EXPECT_EQ(result.changed, line != text);
        EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Removed_Tag").Number(12));
    }
}

TEST(LineTagEdit, TheRestOfALineStaysByteForByteEvenWhenItIsNotUtf8)
{
    // Bytes that can't be decoded have to pass through all three operations as they are, so the
    // operations can't convert or repair the line on the way.
    const std::string rest = "\xff\xfe \x80lyric\xc3";
    std::string line = rest;
    stamp_line_tag(&line, 0, kPosition, 0, true);
    EXPECT_EQ(line, "[01:23:45]" + rest);
    nudge_line_tag(&line, '-');
    EXPECT_EQ(line, "[01:23:44]" + rest);
    remove_line_tag(&line, 0);
    EXPECT_EQ(line, rest);
}

TEST(LineTagEdit, StatusTextsReadAsTheBuiltInLanguageWords)
{
    TLLT table;
    ASSERT_EQ(table.Load(BUILT_IN_LANGUAGE), B_OK);
    std::string line = "[01:20:00]Hello";
    // 79750 against the old 80000 gives the -250 in the text.
    EXPECT_EQ(stamp_line_tag(&line, 11, 79750, 0, true).status.Compose(table),
        "タグを置換　行：12　時間差分：-250 [ms]");
    // The assignment gives back line itself, so its address can be passed on and the test starts
    // over from an untagged line.
    EXPECT_EQ(stamp_line_tag(&(line = "Hello"), 11, 0, 0, true).status.Compose(table),
        "新規タグを入力　行：12");
    EXPECT_EQ(remove_line_tag(&line, 11).status.Compose(table), "タグを削除　行： 12");
    EXPECT_EQ(nudge_line_tag(&(line = "[00:01:00]"), '-').status.Compose(table),
        "タイムタグの時間を変更：-10 [ms]");
}

} // namespace
