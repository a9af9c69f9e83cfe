#pragma once

#include <cstddef>
#include <support/SupportDefs.h>

namespace kit {

// The length of the well-formed UTF-8 sequence at p (1 to 4), 0 when the bytes
// left are a well-formed beginning cut off by the end, or -1 when the first byte
// does not begin a well-formed sequence (stray continuation bytes, overlong forms,
// surrogates, values above U+10FFFF).
inline int utf8_sequence_length(const uint8* p, size_t left)
{
    uint8 b = p[0];
    if (b < 0x80)
        return 1;
    int length;
    uint8 low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; i++) {
        if (size_t(i) >= left)
            return 0;
        uint8 c = p[i];
        if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
            return -1;
    }
    return length;
}

// The code point of a well-formed sequence of length bytes at p.
inline uint32 utf8_decode(const uint8* p, int length)
{
    if (length == 1)
        return p[0];
    uint32 value = p[0] & (0x7f >> length);
    for (int i = 1; i < length; i++)
        value = (value << 6) | (p[i] & 0x3f);
    return value;
}

} // namespace kit
