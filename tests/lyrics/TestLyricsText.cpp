/*
 * Holds the lyrics text functions to tables of input and expected output: cutting text into lines,
 * normalizing and writing line ends, and mapping encoding numbers. The two splitters differ on
 * purpose, one keeping carriage returns in the line and the other taking them as line ends.
 */
#include "lyrics/LyricsText.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

Lines split(const char* text)
{
    // The stale entry shows that text_to_lines replaces what the list held; appending would fail
    // even the case of the empty text.
    std::list<std::string> lines{"stale line"};
    text_to_lines(text, &lines);
    return Lines(lines.begin(), lines.end());
}

TEST(TextToLines, SplitsAtLineFeedsOnly)
{
    const std::pair<const char*, Lines> cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\n", {"a", ""}},
        {"a\r\nb\r", {"a\r", "b\r"}},
        {"\xEF\xBB\xBF[00:01]x", {"\xEF\xBB\xBF[00:01]x"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(split(text), lines) << text;
}

TEST(SplitAnyLineEnds, TakesLineFeedsCarriageReturnsAndPairsAlikeEvenMixed)
{
    // Only "\r\n" in that order is one end, so "a\n\rb" has an empty line in the middle. The text
    // stops at a zero byte: of the seven bytes given, "c" and "d" are dropped.
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r", {""}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {"[00:01]歌\r\n", {"[00:01]歌"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(split_any_line_ends(text), lines) << testing::PrintToString(text);
}

TEST(NormalizeLineEnds, DropsOrTurnsCarriageReturns)
{
    // With type 2 a carriage return becomes a line feed even before another one, so "\r\n" turns
    // into two; types 0 and 1 drop it.
    const std::tuple<std::string, int32, std::string> cases[] = {
        {"a\r\nb\r\n", 1, "a\nb\n"},
        {"a\rb\r", 2, "a\nb\n"},
        {"a\rb\r\nc", 2, "a\nb\n\nc"},
        {"a\rb\nc\r", 0, "ab\nc"},
        {"\r\r", 1, ""},
        {std::string("a\r\0b\r", 5), 2, "a\n"},
    };
    for (const auto& [text, crType, normalized] : cases)
        EXPECT_EQ(normalize_line_ends(text, crType), normalized) << crType;
}

TEST(LinesToText, EndsEveryLineWithTheDocumentsLineEnd)
{
    EXPECT_EQ(lines_to_text({"a", "b"}, 1), "a\r\nb\r\n");
    EXPECT_EQ(lines_to_text({"a", "b"}, 2), "a\rb\r");
    EXPECT_EQ(lines_to_text({"a", "", "b"}, 0), "a\n\nb\n");
    EXPECT_EQ(lines_to_text({}, 1), "");
    EXPECT_EQ(lines_to_text({""}, 0), "\n");
}

TEST(CvtEnumEcToBconv, MapsEncodingNumbersToConversionConstants)
{
    EXPECT_EQ(cvt_enum_ec_to_bconv(0), 15u);
    EXPECT_EQ(cvt_enum_ec_to_bconv(1), 11u);
    EXPECT_EQ(cvt_enum_ec_to_bconv(2), 13u);
    for (int32 other : {-1, 3, 4, 15})
        EXPECT_EQ(cvt_enum_ec_to_bconv(other), 0u) << other;
}

} // namespace
