/*
 * Converts between UTF-8 and 7-bit JIS, where escape sequences switch character sets. Both
 * directions go through code page 932, whose double-byte codes turn into JIS codes by arithmetic.
 * jis_to_utf8() follows the escapes it reads, and jis_from_utf8() writes one whenever the next
 * character needs another set. Both stop before input that is cut off or output that does not fit,
 * and report the bytes consumed and produced. The set in force goes back through *state, so the
 * next call can continue from there.
 */
#include "textencoding/JisConversion.h"

#include <cstring>
#include <map>
#include <string>

#include "textencoding/IconvConverter.h"
#include "textencoding/Utf8Sequence.h"

namespace kit {

namespace {

const char kToAscii[] = "\x1B(B";
// Holds for each sequence escape_for() returns; a longer one would need its own length in the room
// calculation.
const size_t kEscapeLength = 3;

// Bytes written to the caller's buffer, never past its room.
class Output {
public:
    Output(char* dst, size_t room) : fStart(dst), fNext(dst), fRoom(room) {}

    bool Fits(size_t count) const { return count <= fRoom; }
    // Does no check of its own: call Fits() with the same count first.
    void Put(const char* bytes, size_t count)
    {
        std::memcpy(fNext, bytes, count);
        fNext += count;
        fRoom -= count;
    }
    int32 Produced() const { return int32(fNext - fStart); }

private:
    char* fStart;
    char* fNext;
    size_t fRoom;
};

// The length of the escape sequence at p (which starts with ESC) and the mode it
// selects; 0 when it is cut off by the end, -1 when it is not one this kit knows.
// "ESC & @" announces a revision of JIS X 0208 and leaves the mode as it is.
int match_escape(const uint8* p, size_t left, int32* mode)
{
    // A lone ESC may still become a known sequence, so it counts as cut off. With two bytes, the
    // second can already rule that out.
    if (left < 3)
        return left == 2 && p[1] != '(' && p[1] != '$' && p[1] != '&' ? -1 : 0;
    switch (p[1]) {
    case '(':
        if (p[2] == 'B')
            *mode = kJisAscii;
        else if (p[2] == 'J')
            *mode = kJisRoman;
        else if (p[2] == 'I')
            *mode = kJisKatakana;
        else
            return -1;
        return 3;
    case '$':
        if (p[2] == '@' || p[2] == 'B') {
            *mode = kJisKanji;
            return 3;
        }
        if (p[2] == '(') {
            if (left < 4)
                return 0;
            // The final byte names the set. 'B' is the kanji set; another one in range is accepted
            // but unsupported, so its characters are read as pairs and replaced.
            if (p[3] < 0x40 || p[3] > 0x7E)
                return -1;
            *mode = p[3] == 'B' ? kJisKanji : kJisUnsupported;
            return 4;
        }
        if (p[2] >= 0x40 && p[2] <= 0x7E) {
            *mode = kJisUnsupported;
            return 3;
        }
        return -1;
    case '&':
        return p[2] == '@' ? 3 : -1;
    default:
        return -1;
    }
}

const char* escape_for(int32 mode)
{
    switch (mode) {
    case kJisKanji:
        return "\x1B$B";
    case kJisKatakana:
        return "\x1B(I";
    default:
        return kToAscii;
    }
}

// Handles codes from 0x80 to 0xFFFF in two or three bytes: 0xA5 becomes C2 A5, and 0xFF61 becomes
// EF BD A1.
void put_utf8(uint32 code, char* buffer, size_t* count)
{
    if (code < 0x800) {
        buffer[0] = char(0xC0 | (code >> 6));
        buffer[1] = char(0x80 | (code & 0x3F));
        *count = 2;
    } else {
        buffer[0] = char(0xE0 | (code >> 12));
        buffer[1] = char(0x80 | ((code >> 6) & 0x3F));
        buffer[2] = char(0x80 | (code & 0x3F));
        *count = 3;
    }
}

// Decodes the character at p in the given mode into buffer. Returns the bytes it
// takes from p, 0 when it is cut off by the end; *count 0 means substitute.
size_t decode_character(IconvConverter& cp932, int32 mode, const uint8* p, size_t left,
    char* buffer, size_t* count)
{
    uint8 b = p[0];
    *count = 0;
    // Control codes, space and DEL mean the same in every mode, so a newline inside a kanji run
    // stays a newline.
    if (b < 0x21 || b == 0x7F) {
        buffer[0] = char(b);
        *count = 1;
        return 1;
    }
    // JIS is a 7-bit encoding, so a high byte is consumed alone and replaced.
    if (b >= 0x80)
        return 1;
    switch (mode) {
    case kJisKanji:
    case kJisUnsupported: {
        if (left < 2)
            return 0;
        uint8 b2 = p[1];
        // Only the first byte is consumed, so an ESC or newline in second place is still read for
        // what it is.
        if (b2 < 0x21 || b2 > 0x7E)
            return 1;
        if (mode == kJisKanji) {
            char pair[2];
            jis_to_sjis(b, b2, reinterpret_cast<uint8*>(&pair[0]),
                reinterpret_cast<uint8*>(&pair[1]));
            *count = cp932.ConvertOne(pair, 2, buffer, 4);
        }
        // An unsupported pair is consumed whole with count 0, giving one substitute rather than
        // two.
        return 2;
    }
    case kJisKatakana:
        // The range 0x21 to 0x5F maps in order to U+FF61 to U+FF9F, so 0x31 becomes U+FF71. Higher
        // bytes have no character and are replaced.
        if (b <= 0x5F)
            put_utf8(0xFF61 + (b - 0x21), buffer, count);
        return 1;
    case kJisRoman:
        // JIS Roman differs from ASCII at two codes: 0x5C is the yen sign and 0x7E the overline.
        // The rest leave the switch and are copied as they are.
        if (b == 0x5C)
            put_utf8(0x00A5, buffer, count);
        else if (b == 0x7E)
            put_utf8(0x203E, buffer, count);
        else
            break;
        return 1;
    default:
        break;
    }
    buffer[0] = char(b);
    *count = 1;
    return 1;
}

// The Shift-JIS codes of leads 0xED and 0xEE (the Windows duplicates of the
// characters at 0xFA-0xFC, inside the 7-bit range) by the UTF-8 of their
// character. Code page 932 writes these characters at 0xFA-0xFC, which JIS
// cannot hold.
const std::map<std::string, uint16>& duplicate_codes()
{
    // Built once, when a character first needs it. If iconv cannot open the decoder, the table
    // stays empty and such characters are replaced.
    static const std::map<std::string, uint16> codes = [] {
        std::map<std::string, uint16> table;
        IconvConverter decoder("UTF-8", "CP932");
        if (!decoder.IsValid())
            return table;
        for (int lead = 0xED; lead <= 0xEE; lead++) {
            for (int trail = 0x40; trail <= 0xFC; trail++) {
                char pair[2] = {char(lead), char(trail)};
                char utf8[4];
                size_t count = decoder.ConvertOne(pair, 2, utf8, sizeof(utf8));
                // Pairs that iconv refuses give 0 and are skipped; emplace keeps the first code
                // found for a character.
                if (count > 0)
                    table.emplace(std::string(utf8, count), uint16(lead << 8 | trail));
            }
        }
        return table;
    }();
    return codes;
}

// Encodes one UTF-8 character (well-formed, not ASCII) for JIS. Returns the
// mode it needs and its bytes, or false when JIS cannot hold it.
bool encode_character(IconvConverter& cp932, const char* p, size_t length, int32* mode,
    char* buffer, size_t* count)
{
    uint8 sjis[2];
    size_t converted = cp932.ConvertOne(p, length, reinterpret_cast<char*>(sjis), 2);
    if (converted == 1) {
        // Code page 932 keeps half-width katakana in single bytes 0x80 above their JIS codes: 0xB1
        // becomes 0x31.
        if (sjis[0] >= 0xA1 && sjis[0] <= 0xDF) {
            *mode = kJisKatakana;
            buffer[0] = char(sjis[0] - 0x80);
        } else if (sjis[0] < 0x80) {
            *mode = kJisAscii;
            buffer[0] = char(sjis[0]);
        } else {
            return false;
        }
        *count = 1;
        return true;
    }
    if (converted != 2)
        return false;
    if (sjis[0] >= 0xFA) {
        auto found = duplicate_codes().find(std::string(p, length));
        if (found == duplicate_codes().end())
            return false;
        sjis[0] = uint8(found->second >> 8);
        sjis[1] = uint8(found->second);
    }
    // JIS rows end at 0x7E, which lead 0xEF reaches; 0xF0 would give row 0x7F, outside the set.
    if (sjis[0] >= 0xF0)
        return false;
    uint8 j1, j2;
    sjis_to_jis(sjis[0], sjis[1], &j1, &j2);
    *mode = kJisKanji;
    buffer[0] = char(j1);
    buffer[1] = char(j2);
    *count = 2;
    return true;
}

} // namespace

void sjis_to_jis(uint8 s1, uint8 s2, uint8* j1, uint8* j2)
{
    // Each lead byte covers two JIS rows. Leads jump from 0x9F to 0xE0, and taking off 0x40 closes
    // that gap. For 88 9F the row is 7, which gives 0x2F here and 30 21 after the trail step.
    int row = (s1 >= 0xE0 ? s1 - 0x40 : s1) - 0x81;
    *j1 = uint8(row * 2 + 0x21);
    // Trails from 0x9F up belong to the second row of the pair. Below that, trail 0x7F does not
    // occur, so 0x7E becomes 0x5F and 0x80 becomes 0x60.
    if (s2 >= 0x9F) {
        *j1 += 1;
        *j2 = uint8(s2 - 0x7E);
    } else {
        *j2 = uint8(s2 - 0x1F - (s2 >= 0x80 ? 1 : 0));
    }
}

// Reverses sjis_to_jis() for bytes from 0x21 to 0x7E. For 30 21 the row is 15, so the lead is 0x88
// and, the row being odd, the trail is 0x9F.
void jis_to_sjis(uint8 j1, uint8 j2, uint8* s1, uint8* s2)
{
    int row = j1 - 0x21;
    int lead = row / 2 + 0x81;
    *s1 = uint8(lead > 0x9F ? lead + 0x40 : lead);
    if (row % 2 == 0) {
        // Steps over trail 0x7F: 0x5F gives 0x7E, but 0x60 would give 0x7F and becomes 0x80.
        int trail = j2 + 0x1F;
        *s2 = uint8(trail >= 0x7F ? trail + 1 : trail);
    } else {
        *s2 = uint8(j2 + 0x7E);
    }
}

status_t jis_to_utf8(const char* src, int32* srcLen, char* dst, int32* dstLen, int32* state,
    char substitute)
{
    IconvConverter cp932("UTF-8", "CP932");
    if (!cp932.IsValid())
        return B_ERROR;
    const uint8* in = reinterpret_cast<const uint8*>(src);
    size_t length = size_t(*srcLen), i = 0;
    Output out(dst, size_t(*dstLen));
    // A state outside the known modes starts over in ASCII. The test relies on kJisAscii being the
    // lowest mode and kJisUnsupported the highest.
    int32 mode = *state >= kJisAscii && *state <= kJisUnsupported ? *state : kJisAscii;
    while (i < length) {
        if (in[i] == 0x1B) {
            // Starts as the current mode because an accepted escape may leave the mode unchanged.
            int32 newMode = mode;
            int escape = match_escape(in + i, length - i, &newMode);
            // The incomplete escape stays unconsumed, so the caller can pass it again with more
            // bytes behind it.
            if (escape == 0)
                break;
            if (escape > 0) {
                mode = newMode;
                i += size_t(escape);
                continue;
            }
            if (!out.Fits(1))
                break;
            // Only the ESC byte is replaced; the bytes after it are read as ordinary characters.
            out.Put(&substitute, 1);
            i++;
            continue;
        }
        char buffer[4];
        size_t count;
        size_t used = decode_character(cp932, mode, in + i, length - i, buffer, &count);
        if (used == 0)
            break;
        if (count == 0) {
            buffer[0] = substitute;
            count = 1;
        }
        // i has not moved yet, so a character without room is decoded again by the next call.
        if (!out.Fits(count))
            break;
        out.Put(buffer, count);
        i += used;
    }
    *srcLen = int32(i);
    *dstLen = out.Produced();
    *state = mode;
    return B_OK;
}

status_t jis_from_utf8(const char* src, int32* srcLen, char* dst, int32* dstLen, int32* state,
    char substitute)
{
    IconvConverter cp932("CP932", "UTF-8");
    if (!cp932.IsValid())
        return B_ERROR;
    const uint8* in = reinterpret_cast<const uint8*>(src);
    size_t length = size_t(*srcLen), i = 0;
    Output out(dst, size_t(*dstLen));
    // The encoder writes ASCII, kanji and katakana only, so any other incoming state is treated as
    // ASCII.
    int32 mode = *state == kJisKanji || *state == kJisKatakana ? *state : kJisAscii;
    while (i < length) {
        int sequence = utf8_sequence_length(in + i, length - i);
        if (sequence == 0)
            break;
        int32 target = kJisAscii;
        // An ASCII byte goes out as it is; the branches below change this for everything else.
        char buffer[2] = {char(in[i]), 0};
        size_t count = 1;
        if (sequence < 0) {
            sequence = 1;
            buffer[0] = substitute;
        } else if (in[i] >= 0x80
            && !encode_character(cp932, src + i, size_t(sequence), &target, buffer, &count)) {
            // The substitute is written in ASCII mode, so after a kanji run an escape comes before
            // it.
            target = kJisAscii;
            buffer[0] = substitute;
            count = 1;
        }
        // The last character outside ASCII keeps room for the escape back to
        // ASCII, so that a call that consumes all of its source can end in ASCII.
        bool last = i + size_t(sequence) == length;
        // A single kanji as the whole source, starting from ASCII, needs 3 + 2 + 3 = 8 bytes. With
        // room for 7, nothing is consumed.
        size_t needed = (target != mode ? kEscapeLength : 0) + count
            + (last && target != kJisAscii ? kEscapeLength : 0);
        if (!out.Fits(needed))
            break;
        if (target != mode) {
            out.Put(escape_for(target), kEscapeLength);
            mode = target;
        }
        out.Put(buffer, count);
        i += size_t(sequence);
    }
    // This also runs for an empty source, so a call with no input closes a run left open by
    // *state. Without room for the escape, the mode is handed back still open.
    if (i == length && mode != kJisAscii && out.Fits(kEscapeLength)) {
        out.Put(kToAscii, kEscapeLength);
        mode = kJisAscii;
    }
    *srcLen = int32(i);
    *dstLen = out.Produced();
    *state = mode;
    return B_OK;
}

} // namespace kit
