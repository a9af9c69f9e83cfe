#include "framework/TextDetector.h"

#include <cstring>
#include <textencoding/UTF8.h>

namespace {

constexpr char kLF = 0x0A;
constexpr char kCR = 0x0D;
constexpr char kESC = 0x1B;

bool is_continuation(uint8 byte)
{
    return (byte & 0xC0) == 0x80;
}

// The number of bytes a lead byte 11xxxxxx announces: the 1 bits after its top
// bit, up to the first 0 bit (1 for 110xxxxx, 7 for 0xFF).
int announced_bytes(uint8 lead)
{
    int count = 0;
    for (uint8 bit = 0x40; bit != 0 && (lead & bit) != 0; bit >>= 1)
        count++;
    return count;
}

constexpr uint64 kHighBits = 0x8080808080808080ull;
constexpr uint64 kLowBits = 0x0101010101010101ull;

uint64 load_word(const uint8* p)
{
    uint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes that are all below 0x80, so each is a character of its own.
bool is_ascii_word(const uint8* p)
{
    return (load_word(p) & kHighBits) == 0;
}

// Whether an all-ASCII word holds an ESC byte.
bool has_escape(const uint8* p)
{
    uint64 x = load_word(p) ^ (kLowBits * uint8(kESC));
    return ((x - kLowBits) & ~x & kHighBits) != 0;
}

} // namespace

namespace tovali {

size_t TextDetector::Add(const char* bytes, size_t size)
{
    if (fEnded)
        return 0;
    const void* zero = std::memchr(bytes, '\0', size);
    if (zero != nullptr) {
        size = size_t(static_cast<const char*>(zero) - bytes);
        fEnded = true;
    }
    CountLineEnds(bytes, size);
    if (fScanCharset && !fEscape) {
        const uint8* p = reinterpret_cast<const uint8*>(bytes);
        ScanCharset(p, p + size);
    }
    return size;
}

void TextDetector::CountLineEnds(const char* bytes, size_t size)
{
    // Counting over a known length lets the compiler vectorise the loop.
    size_t lf = 0;
    size_t cr = 0;
    for (size_t i = 0; i < size; i++) {
        lf += bytes[i] == kLF;
        cr += bytes[i] == kCR;
    }
    fLineFeeds += lf;
    fCarriageReturns += cr;
}

void TextDetector::ScanCharset(const uint8* p, const uint8* end)
{
    for (; fAnnounced > 0 && p < end; fAnnounced--)
        fBadSequences += !is_continuation(*p++);
    while (p < end) {
        if (end - p >= 8 && is_ascii_word(p)) {
            if (has_escape(p)) {
                fEscape = true;
                return;
            }
            p += 8;
            continue;
        }
        uint8 byte = *p++;
        if (byte < 0x80) {
            if (byte == kESC) {
                fEscape = true;
                return;
            }
            continue;
        }
        if (is_continuation(byte)) {
            fBadSequences++;
            continue;
        }
        for (fAnnounced = announced_bytes(byte); fAnnounced > 0 && p < end; fAnnounced--)
            fBadSequences += !is_continuation(*p++);
    }
}

int32 TextDetector::CRType() const
{
    if (fCarriageReturns > fLineFeeds)
        return 2;
    if (fCarriageReturns == fLineFeeds && fCarriageReturns != 0)
        return 1;
    return 0;
}

uint32 TextDetector::Charset() const
{
    // An escape decides at once: it outranks everything else. Where the text ends
    // before all the bytes a lead byte announced, the end counts as one bad byte.
    if (fEscape)
        return B_JIS_CONVERSION;
    const bool bad = fBadSequences > 0 || fAnnounced > 0;
    return bad ? B_SJIS_CONVERSION : B_UNICODE_CONVERSION;
}

} // namespace tovali
