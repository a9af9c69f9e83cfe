/*
 * Checks the operations that edit the tags of a whole document, working on plain lists of lines
 * without a window. An operation changes the list in place and returns whether it was applied,
 * whether a line changed, and a status text. The status is compared as a chain of keys, literals
 * and numbers, so these checks don't depend on the words of a language; the last test composes the
 * real words from the built-in table.
 */
#include "editor/DocumentTagEdit.h"

#include <gtest/gtest.h>

#include "framework/LLT.h"

namespace {

// Lines that no operation may touch: no tag, empty, too short, not UTF-8.
const TLines kUntagged = {"", "plain", "[ab]x", "Hello [01:23]", "\xff\xfe\x80 broken\xc3"};

// Used on both the input and the expected lines, so a case fails as soon as an operation touches
// one of the untagged lines.
TLines with_untagged(TLines lines)
{
    lines.insert(lines.end(), kUntagged.begin(), kUntagged.end());
    return lines;
}

// The sign is a literal apart from the magnitude, as in "-" and 700 for a shift by -700. The
// magnitude is 64 bits wide because that of INT32_MIN, 2147483648, doesn't fit in an int32.
TLangText shifted(const char* sign, int64 magnitude)
{
    return TLangText().Key("StatBarStr_Fined_Time_Tag").Literal(sign).Number(magnitude)
        .Literal(" [ms]");
}

TLangText shifted_to_bound(const char* sign, int64 magnitude)
{
    return shifted(sign, magnitude).Key("StatBarStr_Fined_Time_Tag_Bounded");
}

struct ShiftCase {
    int32 amount;
    TLines before;
    TLines after;
    TLangText status;
};

TEST(DocumentTagEdit, ShiftRoundsToEachTagsOwnFormAndStopsAtTheBounds)
{
    // The expected values follow from rounding the amount to the tag's unit, halves away from
    // zero, before adding it. 1500 is 2 s for a standard tag, so 00:01 becomes 00:03, and -500 is
    // -1 s, so 00:10 becomes 00:09. An extended tag works in hundredths: 1499 ms becomes 1.50 s. A
    // bracketed head that holds no time, such as [ti:Title], counts as a standard tag at zero.
    const ShiftCase cases[] = {
        {1500, {"[00:01:00]a", "[00:01]b", "[01:59:95] c"},
            {"[00:02:50]a", "[00:03]b", "[02:01:45] c"}, shifted("", 1500)},
        {-700, {"[00:01:00]a", "[00:01]b", "[01:00:05]c"},
            {"[00:00:30]a", "[00:00]b", "[00:59:35]c"}, shifted("-", 700)},
        {-1500, {"[00:01:00]a", "[00:01]b"}, {"[00:00:00]a", "[00:00]b"},
            shifted_to_bound("-", 1500)},
        {5000, {"[99:59:00]x"}, {"[99:59:99]x"}, shifted_to_bound("", 5000)},
        {1499, {"[00:00:00]e", "[00:00]s"}, {"[00:01:50]e", "[00:01]s"}, shifted("", 1499)},
        {-500, {"[00:10:00]e", "[00:10]s"}, {"[00:09:50]e", "[00:09]s"}, shifted("-", 500)},
        {4, {"[00:10:00]e", "[00:10]s"}, {"[00:10:00]e", "[00:10]s"}, shifted("", 4)},
        // A shift by 0 still rewrites every tag in its own form.
        {0, {"[01:23.45]x", "[00:75]y"}, {"[01:23:45]x", "[01:15]y"}, shifted("", 0)},
        {2000, {"[ti:Title]", "[Chorus] la"}, {"[00:02]", "[00:02] la"}, shifted("", 2000)},
        {INT32_MIN, {"[50:00:00]x"}, {"[00:00:00]x"}, shifted_to_bound("-", 2147483648LL)},
        {INT32_MAX, {"[00:00]x"}, {"[99:59]x"}, shifted_to_bound("", INT32_MAX)},
    };
    for (const ShiftCase& c : cases) {
        TLines lines = with_untagged(c.before);
        TTagEditResult result = shift_all_tags(&lines, c.amount);
        EXPECT_EQ(lines, with_untagged(c.after)) << c.amount;
        EXPECT_TRUE(result.applied);
        // Applied and changed differ: a shift by 4 ms rounds to nothing in both forms, so it is
        // applied but leaves the lines as they were.
        EXPECT_EQ(result.changed, c.before != c.after) << c.amount;
        EXPECT_EQ(result.status, c.status) << c.amount;
    }
}

TEST(DocumentTagEdit, ConvertRewritesEveryTagInTheTargetForm)
{
    // Conversion rounds to the nearest second: 49 hundredths drop, 50 carry to 01:24. 99:59:99
    // would carry past the largest tag, so it stays at 99:59.
    TLines lines = with_untagged({"[01:23:49]a", "[01:23:50]b", "[99:59:99]c", "[01:23]d",
        "[ti:Title]", "[01:23.45] e"});
    TTagEditResult result = convert_all_tags(&lines, false);
    EXPECT_EQ(lines, with_untagged({"[01:23]a", "[01:24]b", "[99:59]c", "[01:23]d", "[00:00]",
        "[01:23] e"}));
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Cvted_Tag_1").Key("Ext_Time_Tag")
        .Key("StatBarStr_Cvted_Tag_2").Key("Std_Time_Tag").Key("StatBarStr_Cvted_Tag_3"));

    // Back to the extended form: the hundredths are gone.
    result = convert_all_tags(&lines, true);
    EXPECT_EQ(lines, with_untagged({"[01:23:00]a", "[01:24:00]b", "[99:59:00]c", "[01:23:00]d",
        "[00:00:00]", "[01:23:00] e"}));
    EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Cvted_Tag_1").Key("Std_Time_Tag")
        .Key("StatBarStr_Cvted_Tag_2").Key("Ext_Time_Tag").Key("StatBarStr_Cvted_Tag_3"));

    // Tags already in the target form keep their time.
    result = convert_all_tags(&lines, true);
    EXPECT_FALSE(result.changed);
    EXPECT_TRUE(result.applied);
}

TEST(DocumentTagEdit, DeleteStripsEveryBracketedHead)
{
    // The untagged lines aren't appended here, because deleting also strips a head too short for
    // the other operations, such as [ab]. A bracket that isn't the first byte of the line, or has
    // no closing partner, stays.
    TLines lines = {"[01:23:45]a", "[01:23]", "[ti:Title]", "[ab]", "[Chorus] la", "plain",
        "[no close", "", "\xff[00:01]"};
    TTagEditResult result = delete_all_tags(&lines);
    EXPECT_EQ(lines, (TLines{"a", "", "", "", " la", "plain", "[no close", "", "\xff[00:01]"}));
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.status, TLangText().Key("StatBarStr_Deled_All_Time_Tag"));

    // A document without tags still counts as done, unchanged.
    result = delete_all_tags(&lines);
    EXPECT_TRUE(result.applied);
    EXPECT_FALSE(result.changed);
}

TEST(DocumentTagEdit, ParsesTheTypedAmountLikeADecimalStrtol)
{
    // White space in front is skipped and reading stops at the first character that isn't a digit,
    // so "- 5" gives 0. Amounts outside 32 bits are held at the nearest limit.
    const std::pair<const char*, int32> cases[] = {
        {"1500", 1500}, {"  -700", -700}, {"+25ms", 25}, {"abc", 0}, {"", 0}, {"- 5", 0},
        {"12.9", 12}, {"\t\n42", 42}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(parse_shift_amount(text), amount) << text;
    EXPECT_EQ(parse_shift_amount(nullptr), 0);
}

TEST(DocumentTagEdit, TextsReadAsTheBuiltInLanguageWords)
{
    TLLT table;
    ASSERT_EQ(table.Load(BUILT_IN_LANGUAGE), B_OK);
    TLines lines = {"[00:01]x"};
    // For this standard tag -1250 rounds to -1 s, so 00:01 lands exactly on 00:00 and no note
    // about a bound follows. The later shift by -5000 starts from zero and does run into the
    // bound.
    EXPECT_EQ(shift_all_tags(&lines, -1250).status.Compose(table),
        "全てのタイムタグの時間を変更：-1250 [ms]");
    EXPECT_EQ(convert_all_tags(&lines, true).status.Compose(table),
        "全ての秒単位タイムタグを拡張タイムタグに変換しました。");
    EXPECT_EQ(convert_question(false).Compose(table),
        "全ての \"拡張タイムタグ\" を \"秒単位タイムタグ\" に変換します。\nよろしいですか？");
    std::string bounded = shift_all_tags(&lines, -5000).status.Compose(table);
    EXPECT_NE(bounded.find(table.Text("StatBarStr_Fined_Time_Tag_Bounded")), std::string::npos);
    EXPECT_EQ(bounded.find("! ERROR !"), std::string::npos);
}

} // namespace
