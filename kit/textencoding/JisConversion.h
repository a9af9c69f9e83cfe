#pragma once

#include <support/SupportDefs.h>

namespace kit {

// Shift states of the 7-bit JIS form, as kept in the caller's conversion state.
enum JisMode : int32 {
    kJisAscii = 0,
    kJisKanji = 1,      // JIS X 0208, with the Windows extensions of row 13 and rows 89-92
    kJisKatakana = 2,   // JIS X 0201 half-width katakana (ESC ( I)
    kJisRoman = 3,      // JIS X 0201 Roman (ESC ( J): ASCII with yen sign and overline
    kJisUnsupported = 4 // a double-byte set this kit cannot map (JIS X 0212, others)
};

// The JIS directions of convert_to_utf8 and convert_from_utf8, with their
// semantics; the double-byte characters are mapped through code page 932.
status_t jis_to_utf8(const char* src, int32* srcLen, char* dst, int32* dstLen, int32* state,
    char substitute);
status_t jis_from_utf8(const char* src, int32* srcLen, char* dst, int32* dstLen, int32* state,
    char substitute);

// The two-byte JIS code of a Shift-JIS pair and back (lead 0x81-0x9F, 0xE0-0xEF).
void sjis_to_jis(uint8 s1, uint8 s2, uint8* j1, uint8* j2);
void jis_to_sjis(uint8 j1, uint8 j2, uint8* s1, uint8* s2);

} // namespace kit
