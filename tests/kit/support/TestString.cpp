/*
 * Checks BString's edits, searches, comparisons and copies, mainly at the edges: null pointers,
 * negative or oversized lengths, and offsets beyond the text. The edits sit in a table whose
 * results are computed while it is built; the loop only compares them.
 */
#include <support/String.h>

#include <gtest/gtest.h>

TEST(String, NeverNull)
{
    EXPECT_STREQ(BString().String(), "");
    EXPECT_STREQ(BString(nullptr).String(), "");
    BString text("abc");
    text.SetTo(nullptr);
    EXPECT_STREQ(text.String(), "");
    EXPECT_EQ(text.Length(), 0);
}

TEST(String, Edits)
{
    // Lengths and counts are clamped to the text: a negative length gives an empty string and one
    // past the terminator stops there. Remove takes an offset and a count, so (1, 2) turns
    // "abcdef" into "adef". Replaced text is not searched again, or "a" to "aa" would never end,
    // and ToLower leaves non-ASCII letters alone.
    struct Case {
        const char* name;
        BString result;
        const char* expected;
    } cases[] = {
        {"with length", BString("comment", 4), "comm"},
        {"length past NUL", BString("ab", 10), "ab"},
        {"negative length", BString("ab", -1), ""},
        {"append", BString("; one\n").Append("; two\n"), "; one\n; two\n"},
        {"append length", BString("a").Append("bcdef", 2), "abc"},
        {"plus equals", [] { BString s("a"); s += "b"; s += 'c'; s += BString("d"); return s; }(), "abcd"},
        {"append null", BString("a").Append(static_cast<const char*>(nullptr)), "a"},
        {"truncate", BString("abcdef").Truncate(3), "abc"},
        {"truncate longer", BString("abc").Truncate(10), "abc"},
        {"truncate negative", BString("abc").Truncate(-2), ""},
        {"replace all", BString("a#nb#nc").ReplaceAll("#n", "\n"), "a\nb\nc"},
        {"replace growing", BString("aaa").ReplaceAll("a", "aa"), "aaaaaa"},
        {"replace empty pattern", BString("abc").ReplaceAll("", "x"), "abc"},
        {"lower", BString("MiXeD 123 ÄB").ToLower(), "mixed 123 Äb"},
        {"remove", BString("abcdef").Remove(1, 2), "adef"},
        {"remove past end", BString("abcdef").Remove(4, 10), "abcd"},
        {"insert", BString("ad").Insert("bc", 1), "abcd"},
        {"prepend", BString("cd").Prepend("ab"), "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result.String(), c.expected) << c.name;
}

TEST(String, FindCompareCopy)
{
    BString text("; one\n; two\n");
    EXPECT_EQ(text.FindFirst("\n"), 5);
    // Offsets count bytes from the start of the whole text, not from where the search began: the
    // second line feed is at 11.
    EXPECT_EQ(text.FindFirst('\n', 6), 11);
    EXPECT_EQ(text.FindFirst("three"), B_ERROR);
    EXPECT_EQ(text.FindFirst("one", 50), B_ERROR);
    // A negative offset finds nothing; it is not treated as 0.
    EXPECT_EQ(text.FindFirst("one", -1), B_ERROR);

    char buffer[16];
    EXPECT_STREQ(text.CopyInto(buffer, 2, 3), "one");
    // Only three of the ten requested bytes exist from offset 9, and the copy ends there with a
    // terminator.
    EXPECT_STREQ(text.CopyInto(buffer, 9, 10), "wo\n");
    EXPECT_STREQ(text.CopyInto(buffer, 40, 2), "");
    BString part;
    EXPECT_STREQ(text.CopyInto(part, 8, 3).String(), "two");

    EXPECT_TRUE(BString("a") == BString("a"));
    EXPECT_TRUE(BString("a") != BString("b"));
    EXPECT_TRUE(BString("a") < BString("b"));
    EXPECT_FALSE(BString("b") < BString("a"));
    EXPECT_TRUE(BString("") == nullptr);
    EXPECT_TRUE(BString("x") == "x");
    EXPECT_EQ(BString("ABC").ICompare(BString("abc")), 0);
    EXPECT_EQ(BString("abc").ByteAt(1), 'b');
    // The index equal to the length reads as the terminator.
    EXPECT_EQ(BString("abc").ByteAt(3), '\0');
}
