/*
 * Decides where a row of text may be broken, from the two characters around the gap. decode_utf8
 * supplies such code points from UTF-8 bytes.
 */
#include <textencoding/LineBreak.h>

#include <string>

namespace kit {

namespace {

// Characters a row may not begin with, and ones it may not end with.
bool stays_with_previous(uint32 c)
{
    static const std::u32string kClosing
        = U",.;:!?)]}、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return kClosing.find(char32_t(c)) != std::u32string::npos;
}

bool stays_with_next(uint32 c)
{
    static const std::u32string kOpening = U"([{「『（［｛〔〈《【";
    return kOpening.find(char32_t(c)) != std::u32string::npos;
}

} // namespace

bool is_break_space(uint32 c)
{
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool is_wide_char(uint32 c)
{
    return c >= 0x2e80;
}

bool may_break_between(uint32 before, uint32 after)
{
    // Refusals come first: "。" is wide, yet no row may begin with it.
    if (is_break_space(after) || stays_with_previous(after) || stays_with_next(before))
        return false;
    return is_break_space(before) || is_wide_char(before) || is_wide_char(after);
}

uint32 decode_utf8(const uint8* p, int length)
{
    if (length <= 1)
        return p[0];
    // The mask strips the lead byte's length bits: for E3 80 80 it is 0x0f, leaving 3, and two
    // six-bit shifts give 0x3000.
    uint32 value = p[0] & (0x7f >> length);
    for (int i = 1; i < length; i++)
        value = (value << 6) | (p[i] & 0x3f);
    return value;
}

} // namespace kit
