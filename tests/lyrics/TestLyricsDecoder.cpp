#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <storage/Entry.h>
#include <string>
#include <tuple>

#include "common/TempHome.h"
#include "lyrics/LyricsDecoder.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsText.h"

namespace {

using Lines = std::list<std::string>;

struct Decoded {
    Lines lines{"stale"};
    int32 crType = -1;
    int32 encoding = -1;

    bool operator==(const Decoded&) const = default;
};

void PrintTo(const Decoded& decoded, std::ostream* out)
{
    *out << "crType " << decoded.crType << ", encoding " << decoded.encoding << ", lines";
    for (const std::string& line : decoded.lines)
        *out << " [" << testing::PrintToString(line) << "]";
}

// The bytes decoded in blocks of blockSize.
Decoded decode_in_blocks(const std::string& bytes, int32 readEncoding, size_t blockSize)
{
    Decoded decoded;
    LyricsDecoder decoder(memory_reader(bytes), bytes.size(), blockSize);
    decoder.Decode(readEncoding, &decoded.lines, &decoded.crType, &decoded.encoding);
    return decoded;
}

// The bytes decoded in blocks of blockSize that are views of the bytes in memory.
Decoded decode_views(const std::string& bytes, int32 readEncoding, size_t blockSize)
{
    Decoded decoded;
    LyricsDecoder decoder(std::string_view(bytes), blockSize);
    decoder.Decode(readEncoding, &decoded.lines, &decoded.crType, &decoded.encoding);
    return decoded;
}

// The bytes decoded as one block: the whole file at once.
Decoded decode_whole(const std::string& bytes, int32 readEncoding)
{
    return decode_in_blocks(bytes, readEncoding, bytes.size() + 1);
}

const std::string kKashiSjis = "\x89\xCC\x8E\x8C";
const std::string kKatakanaSjis = "\xCA\xDD\xB6\xB8";
const std::string kKashiJis = "\x1B$B2N;l\x1B(B";

// Texts whose characters, escapes and line ends are cut at every place by blocks
// of a few bytes.
const std::string kEdgeTexts[] = {
    "[00:01]" + kKashiSjis + kKatakanaSjis + "\r\n[00:02]" + kKashiSjis + "\r\n",
    kKashiSjis + "\x81\nx\n\x82",          // lead bytes before LF and at the end
    "\x80\xA0\xFD\xFF" + kKashiSjis,       // bytes that start no character
    "[00:01]" + kKashiJis + "\nab\x1B(I\x31\x32\x1B(B\n",
    "\x1B$B2N\n;l\x1B(J\\~\x1B(B\n",       // a line feed inside kanji mode, JIS-Roman
    "\x1B$(D\x30\x21\x1B(B ok\x1B&@\x1B$@2N\x1B(B",
    "bad \x1Bx escape \x1B(Z and \x1B$",   // broken escapes, one cut off at the end
    "\x1B(",
    "a\rb\rc\r\nd\r",
    "a\r\r\n\n\r\nb\r\n",
    "\rx\r\r\ny\r\r",
    "\r\n\r\n\r",
    "\xE6\xAD\x8C\xE8\xA9\x9E\r\n\xF0\x9F\x8E\xB5\n",
    "\xE6\xAD\x8C\xC3",                    // UTF-8 cut short by the end
    "\xFF\x80\x80\x80\x80\x80\x80\x80x",
    "\xC3\x1B$B2N\x1B(B",                  // an escape eaten as an announced byte
    "\x80" "abcdefgh\xFF" "ab\x1B" "cdefgh\xC3\x1B", // escapes eaten after a bad byte
    "\x80" "abcdefgh\xFF" "abcdefg\x1B$B2N\x1B(B",
    std::string("a\r\nb\0c\x1B\r\r\r", 10), // nothing after the zero byte counts
    std::string("\0abc", 4),
    "",
};

TEST(LyricsDecoder, BlocksCutAnywhereGiveTheLinesOfTheWholeFile)
{
    for (const std::string& text : kEdgeTexts) {
        for (int32 readEncoding : {4, 0, 1, 2, 7}) {
            const Decoded whole = decode_whole(text, readEncoding);
            for (size_t blockSize : {1, 2, 3, 4, 5, 7, 11}) {
                EXPECT_EQ(decode_in_blocks(text, readEncoding, blockSize), whole)
                    << testing::PrintToString(text) << " read as " << readEncoding
                    << " in blocks of " << blockSize;
                EXPECT_EQ(decode_views(text, readEncoding, blockSize), whole)
                    << testing::PrintToString(text) << " read as " << readEncoding
                    << " in views of " << blockSize;
            }
        }
    }
}

TEST(LyricsDecoder, TextReadAsUTF8IsSplitAfterItsLineEndsAreRewritten)
{
    for (const std::string& text : kEdgeTexts) {
        const Decoded whole = decode_whole(text, kEncodingUTF8);
        Lines expected;
        text_to_lines(normalize_line_ends(text, whole.crType).c_str(), &expected);
        EXPECT_EQ(whole.lines, expected) << testing::PrintToString(text);
    }
}

TEST(LyricsDecoder, AReadThatDeliversLessEndsTheText)
{
    const std::string bytes = "one\r\ntwo\r\nthree\r\n";
    Decoded decoded;
    LyricsDecoder decoder(
        [&bytes](off_t position, char* buffer, size_t size) -> ssize_t {
            if (position >= 5)
                return -1;
            const size_t count = std::min<size_t>(size, 5 - size_t(position));
            std::memcpy(buffer, bytes.data() + position, count);
            return ssize_t(count);
        },
        bytes.size(), 3);
    decoder.Decode(4, &decoded.lines, &decoded.crType, &decoded.encoding);
    EXPECT_EQ(decoded.lines, Lines{"one"});
    EXPECT_EQ(decoded.crType, 1);
    EXPECT_EQ(decoded.encoding, 0);
}

// A file of ASCII filler that puts text across the edge of the first block of a
// load, at offset bytes before the edge.
std::string across_first_edge(const std::string& text, size_t offset)
{
    return std::string(kLyricsBlockSize - offset, 'x') + text + "\r\nend\r\n";
}

TEST(LyricsDecoder, LoadingAFileCutsNothingAtTheEdgesOfItsBlocks)
{
    const std::string path = test::temp_root() + "/edges.lrc";
    const std::string texts[] = {kKashiSjis + kKatakanaSjis, "\r\n\r\n", kKashiJis + "\x1B$(D!!",
        "\xE6\xAD\x8C\xE8\xA9\x9E"};
    for (const std::string& text : texts) {
        for (size_t offset = 1; offset <= 4; offset++) {
            const std::string bytes = across_first_edge(text, offset);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            entry_ref ref;
            ASSERT_EQ(BEntry(path.c_str()).GetRef(&ref), B_OK);
            Decoded loaded;
            ASSERT_TRUE(load_lyrics(ref, &loaded.lines, &loaded.crType, &loaded.encoding, 4));
            EXPECT_EQ(loaded, decode_whole(bytes, 4))
                << testing::PrintToString(text) << " at " << offset << " before the edge";
        }
    }
}

} // namespace
