#pragma once

#include <support/SupportDefs.h>

namespace kit {

// The line-break classes of the text layout, by code point: where a row may
// break, and so where text without spaces falls into separate characters.

// Space, tab and the ideographic space: white space between words.
bool is_break_space(uint32 c);
// Characters of the wide scripts (Japanese, Chinese, Korean and their
// punctuation), between any two of which a row may break.
bool is_wide_char(uint32 c);
// Whether a row may break between two characters: after white space, and on
// either side of a wide character, except before white space, before closing
// punctuation and small kana, and after opening punctuation.
bool may_break_between(uint32 before, uint32 after);

// The code point of the UTF-8 sequence at p, of length bytes as
// utf8_sequence_length measured it.
uint32 decode_utf8(const uint8* p, int length);

} // namespace kit
