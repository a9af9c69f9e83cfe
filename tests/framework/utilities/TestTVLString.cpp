#include "framework/TVLString.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(DetectCRType, CountsLineFeedsAgainstCarriageReturns)
{
    const std::pair<const char*, int32> cases[] = {
        {"", 0},
        {"abc", 0},
        {"a\nb\n", 0},
        {"a\r\nb\r\n", 1},
        {"a\rb\r", 2},
        {"a\rb\r\nc", 2},
        {"a\r\nb\r\nc\r\nd\n", 0},
        {"\n\r", 1},
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(tovali::detect_cr_type(text), type) << text;
}

TEST(DetectCRType, CountsPastRunsOfLineEndsLongerThanAByteHolds)
{
    // Runs of line ends longer than 255 bytes, and totals that differ by one.
    const std::string pairs = [] {
        std::string text;
        for (int i = 0; i < 700; i++)
            text += "\r\n";
        return text;
    }();
    EXPECT_EQ(tovali::detect_cr_type(pairs.c_str()), 1);
    EXPECT_EQ(tovali::detect_cr_type((pairs + "\r").c_str()), 2);
    EXPECT_EQ(tovali::detect_cr_type((pairs + "\n").c_str()), 0);
    EXPECT_EQ(tovali::detect_cr_type((std::string(600, '\r') + std::string(599, '\n')).c_str()), 2);
}

TEST(DetectCRType, StopsAtTheFirstZeroByte)
{
    const char text[] = "a\r\0\n\n\n";
    EXPECT_EQ(tovali::detect_cr_type(text), 2);
}

TEST(DetectCharset, TellsJisShiftJisAndUtf8Apart)
{
    const std::pair<const char*, uint32> cases[] = {
        {"", 15},
        {"plain ASCII\n", 15},
        {"\xE6\xAD\x8C\xE8\xA9\x9E", 15},                 // UTF-8 "lyrics"
        {"\xF0\x9F\x8E\xB5 note", 15},                     // four-byte sequence
        {"\x89\xCC\x8E\x8C", 11},                          // Shift-JIS "lyrics"
        {"abc\x80", 11},                                   // one stray continuation byte
        {"\xC3", 11},                                      // cut short by the end
        {"\xE6\xAD", 11},
        {"\x1B$B2N;l\x1B(B", 13},                          // JIS with escapes
        {"\x89\x1B", 13},                                  // an escape outranks bad bytes
        {"\xFF\x80\x80\x80\x80\x80\x80\x80", 15},              // 0xFF announces seven bytes
        {"\xFE\x80\x80\x80\x80\x80\x80", 15},
        {"\xC3\x1B", 11},                                  // ESC eaten as a bad announced byte
        {"0123456789abcdef\x1B", 13},                      // long ASCII runs
        {"0123456789abcdefg\x80", 11},
        {"\xC3" "01234567", 11},
        {"\xC3\xA9" "0123456\x1B" "89", 13},
        // After a bad sequence an escape still counts where no lead byte takes it.
        {"\x80\xC3\x1B", 11},
        {"\x80\xC3\xC3\xC3\x1B", 11},
        {"\x80\xC3\xC3\x1B", 13},
        {"\x80" "abcdefgh\xFF" "ab\x1B" "cdefgh", 11},
        {"\x80" "abcdefgh\xFF" "abcdefg\x1B", 13},
        {"\x80" "abcdef\xC3" "abcdefgh\xC3\x1B" "abcdefgh\x1B", 13},
        {"\x80\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x1B", 11},
        {"\x80\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF" "abcdef\x1B", 13},
    };
    for (const auto& [text, charset] : cases)
        EXPECT_EQ(tovali::detect_charset(text), charset) << text;
}

TEST(DetectCharset, NeverReadsPastTheTerminatingZero)
{
    // The lead byte announces seven bytes; the zero ends the scan at once, so the
    // escape after it is never seen.
    const char text[] = "\xFF\x80\0\x1B";
    EXPECT_EQ(tovali::detect_charset(text), 11u);
}

TEST(MergeAcceleratorKey, PutsTheKeyInPlaceOfTheFirstA)
{
    const char* cases[][4] = {
        {"a) ", "D", "Delete", "D) Delete"},
        {"a・", "D", "Delete", "D・Delete"},
        {"a - ", "S", "Save", "S - Save"},
        {"", "D", "Delete", "Delete"},
        {"・", "0", "song.lrc", "song.lrc"},
        {"[a]a ", "Q", "Quit", "[Q]a Quit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tovali::merge_accelerator_key(c[0], c[1], c[2]), c[3]) << c[0];
}

TEST(PathFunctions, SplitAtTheLastSlash)
{
    EXPECT_EQ(extract_file_name("/music/Song.mp3"), "Song.mp3");
    EXPECT_EQ(extract_file_name("Song.mp3"), "Song.mp3");
    EXPECT_EQ(extract_file_name("/music/"), "");
    EXPECT_EQ(extract_file_folder_path_kernel("/boot/home", 1), "/boot/");
    EXPECT_EQ(extract_file_folder_path_kernel("/boot/home", 0), "/boot");
    EXPECT_EQ(extract_file_folder_path_kernel("file.txt", 1), "");
    EXPECT_EQ(extract_file_folder_path_kernel("/file.txt", 0), "");
}

TEST(PathFunctions, ReextTakesOnlyADotOfTheFileName)
{
    const char* cases[][3] = {
        {"/music/Song.mp3", "lrc", "/music/Song.lrc"},
        {"/music/Song", "lrc", "/music/Song.lrc"},
        {"/music.old/Song", "txt", "/music.old/Song.txt"},
        {"/music/Song.live.mp3", "lrc", "/music/Song.live.lrc"},
        {"Song.mp3", "txt", "Song.txt"},
        {"Song", "txt", "Song.txt"},
        {"/music/Song.", "lrc", "/music/Song.lrc"},
        {"", "lrc", ".lrc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reext(c[0], c[1]), c[2]) << c[0];
}

} // namespace
