#include "framework/TVLString.h"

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

int32 detect_cr_type(const char* text)
{
    // Counting over a known length lets the compiler vectorise the loop.
    const size_t length = std::strlen(text);
    size_t lf = 0;
    size_t cr = 0;
    for (size_t i = 0; i < length; i++) {
        lf += text[i] == kLF;
        cr += text[i] == kCR;
    }
    if (cr > lf)
        return 2;
    if (cr == lf && cr != 0)
        return 1;
    return 0;
}

uint32 detect_charset(const char* text)
{
    // An escape decides at once: it outranks everything else.
    size_t bad = 0;
    const uint8* p = reinterpret_cast<const uint8*>(text);
    const uint8* end = p + std::strlen(text);
    while (p < end) {
        if (end - p >= 8 && is_ascii_word(p)) {
            if (has_escape(p))
                return B_JIS_CONVERSION;
            p += 8;
            continue;
        }
        uint8 byte = *p++;
        if (byte < 0x80) {
            if (byte == kESC)
                return B_JIS_CONVERSION;
            continue;
        }
        if (is_continuation(byte)) {
            bad++;
            continue;
        }
        // The terminating zero is not a continuation byte, and ends the scan.
        for (int announced = announced_bytes(byte); announced > 0; announced--) {
            if (p == end) {
                bad++;
                break;
            }
            bad += !is_continuation(*p++);
        }
    }
    return bad == 0 ? B_UNICODE_CONVERSION : B_SJIS_CONVERSION;
}

std::string merge_accelerator_key(const std::string& format, const std::string& key,
    const std::string& label)
{
    std::string result;
    size_t at = format.find('a');
    if (at != std::string::npos)
        result = format.substr(0, at) + key + format.substr(at + 1);
    return result + label;
}

} // namespace tovali

std::string extract_file_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extract_file_folder_path_kernel(const std::string& path, int withSlash)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, withSlash == 1 ? slash + 1 : slash);
}

std::string reext(const std::string& path, const std::string& extension)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasExtension)
        return path.substr(0, dot + 1) + extension;
    return path + "." + extension;
}
