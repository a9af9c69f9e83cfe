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
    size_t escapes = 0;
    size_t bad = 0;
    const uint8* p = reinterpret_cast<const uint8*>(text);
    const uint8* end = p + std::strlen(text);
    while (p < end) {
        uint8 byte = *p++;
        if (byte < 0x80) {
            escapes += byte == kESC;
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
    if (escapes > 0)
        return B_JIS_CONVERSION;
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
