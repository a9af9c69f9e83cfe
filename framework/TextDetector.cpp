#include "framework/TextDetector.h"

#include <algorithm>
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

// The most bytes a lead byte announces: a run of this many bytes that start no
// announcement ends every announcement made before it.
constexpr int kLongestAnnouncement = 7;

// Where the scan can take up again, in step with the bytes, after skipping what
// lies before stop: just after the last run of kLongestAnnouncement bytes before
// stop that are no lead bytes, or p where there is none.
const uint8* in_step_after_skipping(const uint8* p, const uint8* stop)
{
    int run = 0;
    for (const uint8* q = stop; q > p;) {
        if (*--q >= 0xC0)
            run = 0;
        else if (++run == kLongestAnnouncement)
            return q + kLongestAnnouncement;
    }
    return p;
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
    if (fCountLineEnds)
        CountLineEnds(bytes, size);
    if (fScanCharset && !fEscape) {
        const uint8* p = reinterpret_cast<const uint8*>(bytes);
        ScanCharset(p, p + size);
    }
    return size;
}

void TextDetector::CountLineEnds(const char* bytes, size_t size)
{
    // Byte-wide counters over runs of at most 255 bytes let the compiler count
    // sixteen or more bytes a step; the runs' sums go into the totals.
    constexpr size_t kRun = 255;
    for (size_t at = 0; at < size; at += kRun) {
        const size_t end = std::min(size, at + kRun);
        uint8 lf = 0;
        uint8 cr = 0;
        for (size_t i = at; i < end; i++) {
            lf += uint8(bytes[i] == kLF);
            cr += uint8(bytes[i] == kCR);
        }
        fLineFeeds += lf;
        fCarriageReturns += cr;
    }
}

void TextDetector::ScanCharset(const uint8* p, const uint8* end)
{
    for (; fAnnounced > 0 && p < end; fAnnounced--)
        fBadSequences += !is_continuation(*p++);
    // Just past the escape last looked for (or the end): the next is looked for
    // only once the scan has passed it.
    const uint8* skipped = p;
    while (p < end) {
        if (fBadSequences > 0 && p >= skipped) {
            // Once a sequence is bad, only an escape can change the answer: the
            // bytes before the next ESC are skipped up to where the scan is in
            // step again to tell whether an announcement takes that ESC.
            const void* escape = std::memchr(p, kESC, size_t(end - p));
            skipped = escape != nullptr ? static_cast<const uint8*>(escape) + 1 : end;
            p = in_step_after_skipping(p, skipped - (escape != nullptr));
            if (p >= end)
                return;
        }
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
