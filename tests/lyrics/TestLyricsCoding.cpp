/*
 * Checks how lyrics bytes become UTF-8 lines and how lines become bytes again, all in memory. The
 * helpers decode() and encode() turn the library's lists into vectors, so that a case can state
 * its result as one literal. In the numbers used throughout, line ends are 0 for LF, 1 for CR LF
 * and 2 for CR, and encodings are 0 for UTF-8, 1 for Shift-JIS and 2 for JIS. The closing round
 * trip feeds what decode() found straight into encode() and expects the same bytes.
 */
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsWriter.h"

namespace {

using Lines = std::vector<std::string>;

// Asks the decoder to choose the encoding itself, where 0, 1 or 2 would fix it.
constexpr int32 kDetect = 4;

// The numbers start at -1, which no case expects, so a result the decoder fails to write shows up.
struct Decoded {
    Lines lines;
    int32 crType = -1;
    int32 encoding = -1;
    // Starts true so that a case expecting false fails if the flag is never written.
    bool unexplained = true;
};

Decoded decode(const std::string& bytes, int32 readEncoding = kDetect)
{
    // The old entry must be gone afterwards: empty input has to give no lines at all.
    std::list<std::string> lines{"stale"};
    Decoded decoded;
    decode_lyrics(bytes, readEncoding, &lines, &decoded.crType, &decoded.encoding,
        &decoded.unexplained);
    decoded.lines.assign(lines.begin(), lines.end());
    return decoded;
}

std::string encode(const Lines& lines, int32 crType, int32 encoding)
{
    return encode_lyrics(std::list<std::string>(lines.begin(), lines.end()), crType, encoding);
}

// The same two characters three times: six bytes in UTF-8, four in Shift-JIS, and in JIS four
// between the escape into kanji and the one back to ASCII.
const std::string kKashiUtf8 = "\xE6\xAD\x8C\xE8\xA9\x9E";
const std::string kKashiSjis = "\x89\xCC\x8E\x8C";
const std::string kKashiJis = "\x1B$B2N;l\x1B(B";

TEST(DecodeLyrics, DetectsLineEndsAndEncodings)
{
    // In "a\rb\r\nc" the file counts as CR, so the later CR and LF each end a line and leave an
    // empty one before "c". The explicit length 7 keeps the zero byte in the string, and decoding
    // stops there.
    const std::tuple<std::string, Lines, int32, int32> cases[] = {
        {"", {}, 0, 0},
        {"a\r\nb\r\n", {"a", "b"}, 1, 0},
        {"a\rb\r", {"a", "b"}, 2, 0},
        {"a\nb", {"a", "b"}, 0, 0},
        {"a\rb\r\nc", {"a", "b", "", "c"}, 2, 0},
        {"[00:01]" + kKashiUtf8 + "\n", {"[00:01]" + kKashiUtf8}, 0, 0},
        {"[00:01]" + kKashiSjis + "\r\n", {"[00:01]" + kKashiUtf8}, 1, 1},
        {"[00:01]" + kKashiJis + "\n", {"[00:01]" + kKashiUtf8}, 0, 2},
        {"\xEF\xBB\xBF[00:01]x\n", {"\xEF\xBB\xBF[00:01]x"}, 0, 0},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}, 0, 0},
    };
    for (const auto& [bytes, lines, crType, encoding] : cases) {
        Decoded decoded = decode(bytes);
        EXPECT_EQ(decoded.lines, lines) << bytes;
        EXPECT_EQ(decoded.crType, crType) << bytes;
        EXPECT_EQ(decoded.encoding, encoding) << bytes;
        EXPECT_FALSE(decoded.unexplained) << bytes;
    }
}

TEST(DecodeLyrics, AFixedReadingEncodingIsTakenAsItStands)
{
    // Reading as UTF-8 converts nothing, so even bytes that are not valid UTF-8 come back
    // unchanged.
    Decoded asUtf8 = decode(kKashiSjis, 0);
    EXPECT_EQ(asUtf8.encoding, 0);
    EXPECT_EQ(asUtf8.lines, Lines{kKashiSjis});

    Decoded asSjis = decode(kKashiSjis, 1);
    EXPECT_EQ(asSjis.encoding, 1);
    EXPECT_EQ(asSjis.lines, Lines{kKashiUtf8});

    // An encoding the editor does not offer converts as ISO-8859-1.
    Decoded other = decode("caf\xE9", 7);
    // The number passed in is reported back, although the lines are now UTF-8.
    EXPECT_EQ(other.encoding, 7);
    EXPECT_EQ(other.lines, Lines{"caf\xC3\xA9"});
}

TEST(DecodeLyrics, BytesAConversionWouldSubstituteAreKeptAsTheyStand)
{
    // Each of these is taken for Shift-JIS or JIS, or read so, and holds
    // something that conversion cannot explain: the bytes stay as they are, as
    // UTF-8, and only those that are no UTF-8 either are reported.
    const struct {
        std::string bytes;
        int32 readEncoding;
        bool unexplained;
    } cases[] = {
        {"broken \x1B escape", kDetect, false},
        {"abc\x80\n", kDetect, true},
        {kKashiSjis + "\x81\nx\n", 1, true},
        {kKashiSjis + "\x82", 1, true},
        {"\x1B$B" + kKashiUtf8, kDetect, false},
        {"[00:01]Caf\xC3\xA9 \xE2\x82\xAC\n", 2, false},
    };
    for (const auto& c : cases) {
        Decoded decoded = decode(c.bytes, c.readEncoding);
        std::string kept;
        for (const std::string& line : decoded.lines)
            kept += line + "\n";
        // Decoding drops the line ends, so the loop adds an LF to each line, and input without a
        // last LF gets one before comparing. Calling back() needs every case to be non-empty.
        EXPECT_EQ(kept, c.bytes.back() == '\n' ? c.bytes : c.bytes + "\n") << c.bytes;
        // The fallback reports UTF-8 even where the caller fixed the encoding as 1 or 2.
        EXPECT_EQ(decoded.encoding, 0) << c.bytes;
        EXPECT_EQ(decoded.unexplained, c.unexplained) << c.bytes;
    }
    // A text's own substitute bytes are no sign of a failed conversion.
    Decoded own = decode(kKashiSjis + "\x1A\n", 1);
    EXPECT_EQ(own.encoding, 1);
    EXPECT_EQ(own.lines, Lines{kKashiUtf8 + "\x1A"});
}

TEST(EncodeLyrics, CountsTheCharactersThatBecomeTheSubstitute)
{
    // Starts at 99 to show that the call sets the count instead of adding to it. The two accented
    // letters count; the \x1A already in the text does not, so the result is 2 and not 3.
    size_t substitutes = 99;
    EXPECT_EQ(encode_lyrics({"\xC3\xA9t\xC3\xA9 " + kKashiUtf8 + "\x1A"}, 0, 1, &substitutes),
        "\x1At\x1A " + kKashiSjis + "\x1A\n");
    EXPECT_EQ(substitutes, 2u);
    encode_lyrics({"\xC3\xA9"}, 0, 0, &substitutes);
    EXPECT_EQ(substitutes, 0u);
    encode_lyrics({kKashiUtf8}, 0, 2, &substitutes);
    EXPECT_EQ(substitutes, 0u);
}

TEST(DecodeLyrics, ConvertsTextThatGrowsThreefoldWhole)
{
    // Half-width katakana: one byte in Shift-JIS, three in UTF-8.
    const std::string sjis(100000, '\xB1');
    Decoded decoded = decode(sjis, 1);
    ASSERT_EQ(decoded.lines.size(), 1u);
    ASSERT_EQ(decoded.lines[0].size(), 300000u);
    EXPECT_EQ(decoded.lines[0].substr(299997), "\xEF\xBD\xB1");
}

TEST(DecodeLyrics, ALineLongerThanOnePieceOfTheConversionStaysOneLine)
{
    std::string sjis;
    for (int i = 0; i < 200000; i++)
        sjis += kKashiSjis;
    Decoded decoded = decode(sjis + "\r\nnext\r\n", 1);
    ASSERT_EQ(decoded.lines.size(), 2u);
    EXPECT_EQ(decoded.lines[0].size(), 200000u * kKashiUtf8.size());
    // Takes the six bytes as a set, so a substitute byte anywhere in the line would be found.
    EXPECT_EQ(decoded.lines[0].find_first_not_of(kKashiUtf8), std::string::npos);
    EXPECT_EQ(decoded.lines[1], "next");
}

TEST(EncodeLyrics, EndsEveryLineAndConverts)
{
    EXPECT_EQ(encode({"a", "b"}, 1, 0), "a\r\nb\r\n");
    // No lines give no bytes, while one empty line gives a single line end.
    EXPECT_EQ(encode({}, 0, 1), "");
    EXPECT_EQ(encode({""}, 0, 2), "\n");
    EXPECT_EQ(encode({kKashiUtf8}, 1, 1), kKashiSjis + "\r\n");
    EXPECT_EQ(encode({kKashiUtf8}, 0, 2), kKashiJis + "\n");
    // A character Shift-JIS cannot hold becomes one substitute byte.
    EXPECT_EQ(encode({"\xF0\x9F\x8E\xB5!"}, 2, 1), "\x1A!\r");
}

TEST(EncodeLyrics, ConvertsJisThatGrowsWithEveryEscapeWhole)
{
    // Every change of character set adds an escape sequence.
    std::string line;
    for (int i = 0; i < 20000; i++)
        line += "a\xE3\x81\x82";
    std::string jis = encode({line}, 0, 2);
    // Each round turns four UTF-8 bytes into nine: "a", a three-byte escape, two bytes for the
    // kana and three to return to ASCII.
    EXPECT_GT(jis.size(), line.size() * 2);
    EXPECT_EQ(decode(jis).lines, Lines{line});
}

TEST(LyricsCoding, LongJisFilesGetNoExtraEscapesAnywhere)
{
    // Far longer than one piece of the conversion, so the cuts between pieces
    // must not show.
    std::list<std::string> lines(60000, kKashiUtf8);
    // Every line returns to ASCII before its LF, so a converter restarted at a cut would show as
    // additional escapes.
    std::string expected;
    for (size_t i = 0; i < lines.size(); i++)
        expected += kKashiJis + "\n";
    const std::string jis = encode_lyrics(lines, 0, 2);
    ASSERT_EQ(jis, expected);
    EXPECT_EQ(decode(jis).lines, Lines(lines.begin(), lines.end()));
}

TEST(LyricsCoding, FilesRoundTripByteForByte)
{
    // Each non-empty file ends with a line end and keeps to one kind, because encode() ends every
    // line the same way.
    const std::pair<std::string, int32> files[] = {
        {"[00:01:00]" + kKashiSjis + "\r\n\r\n[00:02]ab\r\n", 1},
        {"[00:01]" + kKashiJis + "\n" + "x\n", 2},
        {"[00:01]" + kKashiUtf8 + "\r" + "\r" + "y\r", 0},
        {"", 0},
    };
    for (const auto& [bytes, encoding] : files) {
        Decoded decoded = decode(bytes);
        EXPECT_EQ(decoded.encoding, encoding) << bytes;
        EXPECT_EQ(encode(decoded.lines, decoded.crType, decoded.encoding), bytes) << bytes;
    }
}

} // namespace
