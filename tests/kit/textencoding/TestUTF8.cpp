/*
 * Drives convert_to_utf8 and convert_from_utf8 over Shift-JIS, JIS, Latin-1 and UTF-8, checking
 * the output bytes, how much source was consumed and the state carried on. One helper makes a
 * single call and gathers what it reports, two others add the demand that everything converts, and
 * a fourth repeats calls with little output space. Tables of fixed bytes anchor both directions;
 * the longer Japanese text is then checked by round trips, splits and small buffers. State must
 * pass from each call to the next, because JIS switches character sets with escapes and later
 * bytes depend on the current set.
 */
#include <textencoding/UTF8.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// What one call reports: consumed counts source bytes, and state is the value to hand to the next
// call.
struct Result {
    status_t status;
    std::string output;
    int32 consumed;
    int32 state;
};

// Both directions share this signature, so one table can mix them.
typedef status_t (*Converter)(uint32, const char*, int32*, char*, int32*, int32*, char);

// A room of 0 stands for ample space, four output bytes per input byte plus 16. One three-byte
// kana gets 28 bytes, while its JIS form with both escapes needs 8.
Result run(Converter convert, uint32 encoding, const std::string& input, int32 state = 0,
    size_t room = 0)
{
    if (room == 0)
        room = input.size() * 4 + 16;
    std::string buffer(room, '\0');
    // Both lengths work in two directions: they go in as bytes available and come back as bytes
    // consumed and bytes written.
    int32 srcLen = int32(input.size()), dstLen = int32(room);
    status_t status = convert(encoding, input.data(), &srcLen, buffer.data(), &dstLen, &state,
        B_SUBSTITUTE);
    buffer.resize(size_t(dstLen));
    return {status, buffer, srcLen, state};
}

// For input that must convert completely. The checks record a failure without stopping, so the
// caller still gets the output and can compare it.
std::string to_utf8(uint32 encoding, const std::string& input)
{
    Result result = run(convert_to_utf8, encoding, input);
    EXPECT_EQ(result.status, B_OK);
    EXPECT_EQ(result.consumed, int32(input.size()));
    return result.output;
}

std::string from_utf8(uint32 encoding, const std::string& input)
{
    Result result = run(convert_from_utf8, encoding, input);
    EXPECT_EQ(result.status, B_OK);
    EXPECT_EQ(result.consumed, int32(input.size()));
    return result.output;
}

// Converts input in pieces the way a caller with little room does: every call
// gets at most `room` bytes of output space and the input not yet consumed.
std::string convert_in_rooms(Converter convert, uint32 encoding, const std::string& input,
    size_t room)
{
    std::string output;
    size_t offset = 0;
    int32 state = 0;
    while (offset < input.size()) {
        std::string buffer(room, '\0');
        // The source passed is everything not yet consumed, so a call that stops early does so for
        // lack of room, not of input.
        int32 srcLen = int32(input.size() - offset), dstLen = int32(room);
        EXPECT_EQ(convert(encoding, input.data() + offset, &srcLen, buffer.data(), &dstLen, &state,
                      B_SUBSTITUTE),
            B_OK);
        // A call that neither reads nor writes would repeat for ever; leaving here keeps the
        // offset short, and the check after the loop reports it.
        if (srcLen == 0 && dstLen == 0)
            break;
        output.append(buffer, 0, size_t(dstLen));
        offset += size_t(srcLen);
    }
    EXPECT_EQ(offset, input.size());
    return output;
}

// Japanese text that both encodings hold: ASCII with a backslash, kana, kanji,
// full-width forms, the characters only code page 932 has, half-width katakana.
const std::string kJapanese = "[00:12]C:\\歌詞 あいう アイウ ～－￠ ①㈱Ⅱ≒ ｶﾀｶﾅ end\n";

struct EncodedCase {
    const char* name;
    uint32 encoding;
    std::string utf8;
    std::string encoded;
};

const std::vector<EncodedCase> kEncodedCases = {
    {"ascii backslash", B_SJIS_CONVERSION, "a\\b~", "a\\b~"},
    {"hiragana", B_SJIS_CONVERSION, "あ", "\x82\xA0"},
    {"full-width tilde", B_SJIS_CONVERSION, "～", "\x81\x60"},
    {"circled one", B_SJIS_CONVERSION, "①", "\x87\x40"},
    {"parenthesised stock", B_SJIS_CONVERSION, "㈱", "\x87\x8A"},
    {"small roman one", B_SJIS_CONVERSION, "ⅰ", "\xFA\x40"},
    {"half-width ka", B_SJIS_CONVERSION, "ｶ", "\xB6"},
    {"jis kana", B_JIS_CONVERSION, "aあb", "a\x1B$B\x24\x22\x1B(Bb"},
    {"jis circled one", B_JIS_CONVERSION, "①", "\x1B$B\x2D\x21\x1B(B"},
    {"jis small roman one", B_JIS_CONVERSION, "ⅰ", "\x1B$B\x7C\x71\x1B(B"},
    {"jis half-width", B_JIS_CONVERSION, "ｶﾅ", "\x1B(I\x36\x45\x1B(B"},
    {"jis mixed sets", B_JIS_CONVERSION, "ｱ亜", "\x1B(I\x31\x1B$B\x30\x21\x1B(B"},
    {"latin-1", B_ISO1_CONVERSION, "café", "caf\xE9"},
};

} // namespace

TEST(UTF8, KnownCharactersEncodeAndDecodeBothWays)
{
    for (const EncodedCase& c : kEncodedCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(from_utf8(c.encoding, c.utf8), c.encoded);
        EXPECT_EQ(to_utf8(c.encoding, c.encoded), c.utf8);
    }
}

TEST(UTF8, JapaneseTextRoundTripsByteForByte)
{
    for (uint32 encoding : {B_SJIS_CONVERSION, B_JIS_CONVERSION}) {
        SCOPED_TRACE(encoding);
        std::string encoded = from_utf8(encoding, kJapanese);
        // Both encodings hold every character of the text, so a substitute here means one was
        // lost.
        EXPECT_EQ(encoded.find(B_SUBSTITUTE), std::string::npos);
        EXPECT_EQ(to_utf8(encoding, encoded), kJapanese);
        EXPECT_EQ(from_utf8(encoding, to_utf8(encoding, encoded)), encoded);
    }
    std::string jis = from_utf8(B_JIS_CONVERSION, kJapanese);
    // JIS is a seven-bit encoding. The cast matters because char may be signed, and a byte such as
    // 0xB1 would then be negative and pass.
    for (char c : jis)
        EXPECT_LT(uint8(c), 0x80);
}

TEST(UTF8, EachUnconvertibleCharacterBecomesOneSubstitute)
{
    struct Case {
        const char* name;
        Converter convert;
        uint32 encoding;
        std::string input;
        std::string expected;
    };
    // A valid character the target lacks gives one substitute whatever its length, so a four-byte
    // emoji becomes a single 1A; malformed UTF-8 gives one for each bad byte, so FF C0 80 becomes
    // three. In Shift-JIS an unassigned pair is replaced as a whole, but a lead byte with an
    // impossible second byte is replaced alone and the second byte is kept. JIS output returns to
    // ASCII before it writes the substitute. The literal "a\x1A" "b" is split because b would
    // otherwise be read as a hex digit.
    const std::vector<Case> cases = {
        {"emoji to sjis", convert_from_utf8, B_SJIS_CONVERSION, "a😀b", "a\x1A" "b"},
        {"hangul to sjis", convert_from_utf8, B_SJIS_CONVERSION, "한국", "\x1A\x1A"},
        {"malformed utf-8", convert_from_utf8, B_SJIS_CONVERSION, "a\xFF\xC0\x80z",
            "a\x1A\x1A\x1Az"},
        {"kanji to latin-1", convert_from_utf8, B_ISO1_CONVERSION, "é亜", "\xE9\x1A"},
        {"never-valid lead at the end", convert_from_utf8, B_ISO1_CONVERSION,
            "a\xFD\xA0\x80\x98\x98", "a\x1A\x1A\x1A\x1A\x1A"},
        {"emoji to jis", convert_from_utf8, B_JIS_CONVERSION, "あ😀い",
            "\x1B$B\x24\x22\x1B(B\x1A\x1B$B\x24\x24\x1B(B"},
        {"sjis stray byte", convert_to_utf8, B_SJIS_CONVERSION, "a\x80z", "a\x1Az"},
        {"sjis bad trail", convert_to_utf8, B_SJIS_CONVERSION, "\x82 a", "\x1A a"},
        {"sjis unassigned pair", convert_to_utf8, B_SJIS_CONVERSION, "\x85\x40z", "\x1Az"},
        {"jis unknown escape", convert_to_utf8, B_JIS_CONVERSION, "\x1Bxa", "\x1Axa"},
        {"jis eighth bit", convert_to_utf8, B_JIS_CONVERSION, "a\xB1z", "a\x1Az"},
        {"jis unsupported set", convert_to_utf8, B_JIS_CONVERSION,
            "\x1B$(D\x30\x21\x30\x22\x1B(Bz", "\x1A\x1Az"},
        {"jis line feed in kanji", convert_to_utf8, B_JIS_CONVERSION, "\x1B$B\x24\n\x24\x22",
            "\x1A\nあ"},
        {"malformed to utf-8", convert_to_utf8, B_UNICODE_CONVERSION, "a\xED\xA0\x80", "a\x1A\x1A\x1A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = run(c.convert, c.encoding, c.input);
        EXPECT_EQ(result.status, B_OK);
        // Bad input is still consumed to its end, so a caller looping over its source does not get
        // stuck on it.
        EXPECT_EQ(result.consumed, int32(c.input.size()));
        EXPECT_EQ(result.output, c.expected);
    }
}

TEST(UTF8, CutOffCharactersAndEscapesAreLeftUnconsumed)
{
    struct Case {
        const char* name;
        Converter convert;
        uint32 encoding;
        std::string input;
        // Given to the call and expected back unchanged.
        int32 state;
        int32 consumed;
        std::string output;
    };
    // A tail that more source could complete is neither an error nor a substitute; it stays
    // unconsumed for the next call. In the last row state 1 makes the bytes read as kanji pairs:
    // 24 22 gives あ, and the lone 24 waits, so 2 of 3 bytes are consumed.
    const std::vector<Case> cases = {
        {"sjis lead byte", convert_to_utf8, B_SJIS_CONVERSION, "a\x82", 0, 1, "a"},
        {"utf-8 to sjis", convert_from_utf8, B_SJIS_CONVERSION, "a\xE3\x81", 0, 1, "a"},
        {"utf-8 to jis", convert_from_utf8, B_JIS_CONVERSION, "\xE3\x81", 0, 0, ""},
        {"utf-8 to utf-8", convert_to_utf8, B_UNICODE_CONVERSION, "a\xF0\x9F\x98", 0, 1, "a"},
        {"jis escape", convert_to_utf8, B_JIS_CONVERSION, "a\x1B$", 0, 1, "a"},
        {"jis long escape", convert_to_utf8, B_JIS_CONVERSION, "\x1B$(", 0, 0, ""},
        {"jis half pair", convert_to_utf8, B_JIS_CONVERSION, "\x24\x22\x24", 1, 2, "あ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = run(c.convert, c.encoding, c.input, c.state);
        EXPECT_EQ(result.status, B_OK);
        EXPECT_EQ(result.consumed, c.consumed);
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.state, c.state);
    }
}

TEST(UTF8, SplittingTheSourceAnywhereGivesTheSameText)
{
    struct Case {
        Converter convert;
        uint32 encoding;
        std::string input;
    };
    const std::vector<Case> cases = {
        {convert_to_utf8, B_SJIS_CONVERSION, from_utf8(B_SJIS_CONVERSION, kJapanese)},
        {convert_to_utf8, B_JIS_CONVERSION, from_utf8(B_JIS_CONVERSION, kJapanese)},
        {convert_from_utf8, B_SJIS_CONVERSION, kJapanese},
        {convert_from_utf8, B_JIS_CONVERSION, kJapanese},
        {convert_to_utf8, B_UNICODE_CONVERSION, kJapanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        Result whole = run(c.convert, c.encoding, c.input);
        // Tries each byte offset, both ends included, so cuts fall inside characters and escapes
        // as well as between them.
        for (size_t split = 0; split <= c.input.size(); split++) {
            SCOPED_TRACE(split);
            Result first = run(c.convert, c.encoding, c.input.substr(0, split));
            ASSERT_LE(size_t(first.consumed), split);
            // An unfinished UTF-8 character holds back at most three bytes, as does a four-byte
            // escape short of its last one, so the limit of four covers both.
            ASSERT_GE(first.consumed + 4, int32(split));
            // The second call starts where the first stopped consuming, not at the split, and
            // takes over its state; otherwise held-back bytes would be lost or JIS bytes read in
            // the wrong set.
            Result second = run(c.convert, c.encoding, c.input.substr(size_t(first.consumed)),
                first.state);
            EXPECT_EQ(second.consumed, int32(c.input.size()) - first.consumed);
            std::string joined = first.output + second.output;
            // Held-back bytes tell the converter that more is coming, so it leaves the JIS set
            // open and passes it on in state. The joined bytes must then equal the single call's
            // exactly.
            bool endsInCharacter = size_t(first.consumed) < split;
            if (c.convert == convert_from_utf8 && c.encoding == B_JIS_CONVERSION
                && !endsInCharacter) {
                // A call that consumes all of its source ends in ASCII, so a seam
                // inside a run of kanji repeats the escapes; the text is the same.
                EXPECT_EQ(to_utf8(B_JIS_CONVERSION, joined), c.input);
            } else {
                EXPECT_EQ(joined, whole.output);
            }
        }
    }
}

TEST(UTF8, ConversionStopsWhereTheRoomEnds)
{
    std::string sjis = from_utf8(B_SJIS_CONVERSION, kJapanese);
    std::string jis = from_utf8(B_JIS_CONVERSION, kJapanese);
    // Four bytes hold any one UTF-8 character. Rooms of 5 and 7 are no multiple of a kana's three
    // bytes, so calls also have to stop with space left over.
    for (size_t room : {4, 5, 7, 64}) {
        SCOPED_TRACE(room);
        EXPECT_EQ(convert_in_rooms(convert_to_utf8, B_SJIS_CONVERSION, sjis, room), kJapanese);
        EXPECT_EQ(convert_in_rooms(convert_to_utf8, B_JIS_CONVERSION, jis, room), kJapanese);
        EXPECT_EQ(convert_in_rooms(convert_from_utf8, B_SJIS_CONVERSION, kJapanese, room), sjis);
    }
    // JIS needs room for an escape, a character and the escape back to ASCII.
    for (size_t room : {8, 9, 64}) {
        // That is 3 + 2 + 3 = 8 bytes, the smallest room tried. The result must equal the single
        // call's output, so calls that stop for lack of room may not add escapes at the seams.
        SCOPED_TRACE(room);
        EXPECT_EQ(convert_in_rooms(convert_from_utf8, B_JIS_CONVERSION, kJapanese, room), jis);
    }
    // Each kana needs three UTF-8 bytes. After the first, one of the four is left, too few for the
    // second, so only its own two source bytes count as consumed.
    Result tight = run(convert_to_utf8, B_SJIS_CONVERSION, "\x82\xA0\x82\xA2", 0, 4);
    EXPECT_EQ(tight.consumed, 2);
    EXPECT_EQ(tight.output, "あ");
}

TEST(UTF8, BadArgumentsAreRefused)
{
    char buffer[8];
    int32 srcLen = 1, dstLen = sizeof(buffer), state = 0;
    // An unknown encoding gives B_ERROR, while a missing or negative length gives B_BAD_VALUE, so
    // callers can tell the two apart.
    EXPECT_EQ(convert_to_utf8(99, "a", &srcLen, buffer, &dstLen, &state), B_ERROR);
    EXPECT_EQ(convert_from_utf8(B_SJIS_CONVERSION, "a", nullptr, buffer, &dstLen, &state),
        B_BAD_VALUE);
    srcLen = -1;
    EXPECT_EQ(convert_to_utf8(B_SJIS_CONVERSION, "a", &srcLen, buffer, &dstLen, &state),
        B_BAD_VALUE);
}
