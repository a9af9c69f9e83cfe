/*
 * Turns characters into the two forms a key event carries, a keyboard code and UTF-8 bytes, by
 * table and by bit arithmetic, with no state kept between calls.
 */
#include <interface/display/KeyCodes.h>

#include <cctype>
#include <cstring>
#include <interface/InterfaceDefs.h>

namespace kit {

int32 key_code_for_char(int32 character)
{
    switch (character) {
    case B_ESCAPE: return 0x01;
    case B_BACKSPACE: return 0x1e;
    case B_TAB: return 0x26;
    case B_ENTER: return 0x47;
    case B_SPACE: return 0x5e;
    case B_LEFT_ARROW: return 0x61;
    case B_RIGHT_ARROW: return 0x63;
    case B_UP_ARROW: return 0x57;
    case B_DOWN_ARROW: return 0x62;
    case B_DELETE: return 0x34;
    case B_INSERT: return 0x1f;
    case B_HOME: return 0x20;
    case B_END: return 0x35;
    case B_PAGE_UP: return 0x21;
    case B_PAGE_DOWN: return 0x36;
    default: break;
    }
    static const char kRows[][16] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
    // The keys of a row have consecutive codes, so a code is the row's start plus the position:
    // 's' is at index 1 of the third row and gives 0x3c + 1 = 0x3d.
    static const int32 kRowStart[] = {0x12, 0x27, 0x3c, 0x4c};
    int32 lower = character < 128 ? std::tolower(character) : character;
    for (int32 row = 0; row < 4; row++) {
        // Zero must stay out: strchr would match the string's terminator and give a code past the
        // row's end.
        const char* at = lower > 0 && lower < 128 ? std::strchr(kRows[row], lower) : nullptr;
        if (at != nullptr)
            return kRowStart[row] + int32(at - kRows[row]);
    }
    return 0;
}

// 0xe9 becomes 0xc3 0xa9: the top bits, 3, then the low six, 0x29. Values from 0x110000 up give an
// empty string.
std::string utf8_of(uint32 codePoint)
{
    std::string out;
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xc0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        out += char(0xe0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3f));
        out += char(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x110000) {
        out += char(0xf0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3f));
        out += char(0x80 | ((codePoint >> 6) & 0x3f));
        out += char(0x80 | (codePoint & 0x3f));
    }
    return out;
}

} // namespace kit
