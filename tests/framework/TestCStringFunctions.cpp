/*
 * Checks small helpers that work on zero-terminated strings in buffers of the caller. Positions
 * count bytes from 1, with 0 meaning not found, and the trimming and cutting functions return the
 * length of their result. Several calls use one buffer as both source and destination, which the
 * helpers must allow.
 */
#include "framework/CStringFunctions.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// One source with the text expected after trimming the left end, the right end and both ends.
struct TrimCase {
    const char* source;
    const char* left;
    const char* right;
    const char* both;
};

} // namespace

TEST(CStringFunctions, TrimRemovesCLocaleWhiteSpaceOnlyAndWorksInPlace)
{
    const TrimCase cases[] = {
        { "", "", "", "" },
        { "abc", "abc", "abc", "abc" },
        { " \t\r\n\v\fa b\f\v\n\r\t ", "a b\f\v\n\r\t ", " \t\r\n\v\fa b", "a b" },
        { "   ", "", "", "" },
        // The ideographic space is two-byte UTF-8 and is not white space.
        { "\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80",
            "\xE3\x80\x80x\xE3\x80\x80" },
    };
    for (const TrimCase& c : cases) {
        char buffer[64];
        strcpy(buffer, c.source);
        EXPECT_EQ(trimleft(buffer, buffer), int(strlen(c.left)));
        EXPECT_STREQ(buffer, c.left);
        // The buffer is filled again because the call before trimmed it in place.
        strcpy(buffer, c.source);
        EXPECT_EQ(trimright(buffer, buffer), int(strlen(c.right)));
        EXPECT_STREQ(buffer, c.right);
        char separate[64];
        EXPECT_EQ(trim(separate, c.source), int(strlen(c.both)));
        EXPECT_STREQ(separate, c.both);
    }
}

TEST(CStringFunctions, MidTakesCountBytesFromAOneBasedStart)
{
    // A count of 0 means everything up to the end, so 3,0 gives "cdef", while a negative count
    // gives nothing. A count that is too large stops at the end, and a start behind the last byte
    // gives an empty string.
    struct Case {
        int start;
        int count;
        const char* result;
    } const cases[] = {
        { 1, 3, "abc" }, { 2, 2, "bc" }, { 3, 0, "cdef" }, { 5, 10, "ef" },
        { 6, 1, "f" }, { 7, 1, "" }, { 2, -1, "" },
    };
    for (const Case& c : cases) {
        char buffer[16];
        strcpy(buffer, "abcdef");
        EXPECT_EQ(mid(buffer, buffer, c.start, c.count), int(strlen(c.result)))
            << c.start << "," << c.count;
        EXPECT_STREQ(buffer, c.result) << c.start << "," << c.count;
    }
}

TEST(CStringFunctions, InstrFindsTheFirstOccurrenceAtOrAfterStart)
{
    EXPECT_EQ(instr("abcabc", "bc", 1), 2);
    EXPECT_EQ(instr("abcabc", "bc", 2), 2);
    // A match at the start position itself counts, as the line above shows, but from 3 the one at
    // 2 is passed over and the next is at 5.
    EXPECT_EQ(instr("abcabc", "bc", 3), 5);
    EXPECT_EQ(instr("abcabc", "bc", 6), 0);
    EXPECT_EQ(instr("abcabc", "x", 1), 0);
    EXPECT_EQ(instr("abc", "c", 99), 0);
}

TEST(CStringFunctions, RepstrReplacesOneOccurrenceAndReportsTheFoundLength)
{
    char buffer[32] = "untouched";
    EXPECT_EQ(repstr(buffer, "a#nb#nc", "#n", "\n", 1), 2);
    EXPECT_STREQ(buffer, "a\nb#nc");
    // The search starts at byte 3, behind the first "#n" at 2, so the one at 5 is replaced. The
    // result is the length of the text searched for, 2, not that of its replacement.
    EXPECT_EQ(repstr(buffer, "a#nb#nc", "#n", "LONGER", 3), 2);
    EXPECT_STREQ(buffer, "a#nbLONGERc");

    strcpy(buffer, "untouched");
    // Without a match the destination is not written at all, not even with a copy of the source.
    EXPECT_EQ(repstr(buffer, "abc", "x", "y", 1), 0);
    EXPECT_STREQ(buffer, "untouched");

    strcpy(buffer, "in place");
    EXPECT_EQ(repstr(buffer, buffer, "place", "situ", 1), 5);
    EXPECT_STREQ(buffer, "in situ");
}

TEST(CStringFunctions, ReextReplacesOnlyTheFileNamesExtension)
{
    // The extension is passed without its dot. Only what follows the last dot of the file name is
    // replaced, a name without a dot gets one, and "song." keeps the dot it has.
    struct Case {
        const char* path;
        const char* result;
    } const cases[] = {
        { "/music/song.mp3", "/music/song.lrc" },
        { "/music/song", "/music/song.lrc" },
        { "song.tar.gz", "song.tar.lrc" },
        { "song.", "song.lrc" },
        // A dot in a folder name is not an extension.
        { "/music/v1.2/song", "/music/v1.2/song.lrc" },
    };
    for (const Case& c : cases) {
        char buffer[64];
        EXPECT_EQ(reext(c.path, "lrc", buffer), buffer);
        EXPECT_STREQ(buffer, c.result) << c.path;
    }
}
