#pragma once

#include <support/SupportDefs.h>

// Conversion constants of convert_to_utf8 and convert_from_utf8.
enum {
    B_ISO1_CONVERSION = 0,
    B_ISO2_CONVERSION = 1,
    B_ISO3_CONVERSION = 2,
    B_ISO4_CONVERSION = 3,
    B_ISO5_CONVERSION = 4,
    B_ISO6_CONVERSION = 5,
    B_ISO7_CONVERSION = 6,
    B_ISO8_CONVERSION = 7,
    B_ISO9_CONVERSION = 8,
    B_ISO10_CONVERSION = 9,
    B_MAC_ROMAN_CONVERSION = 10,
    B_SJIS_CONVERSION = 11,
    B_EUC_CONVERSION = 12,
    B_JIS_CONVERSION = 13,
    B_MS_WINDOWS_CONVERSION = 14,
    B_UNICODE_CONVERSION = 15,
    B_KOI8R_CONVERSION = 16,
    B_MS_WINDOWS_1251_CONVERSION = 17,
    B_MS_DOS_866_CONVERSION = 18,
    B_MS_DOS_CONVERSION = 19,
    B_EUC_KR_CONVERSION = 20,
    B_ISO13_CONVERSION = 21,
    B_ISO14_CONVERSION = 22,
    B_ISO15_CONVERSION = 23,
    B_BIG5_CONVERSION = 24,
    B_GBK_CONVERSION = 25,
    B_MS_WINDOWS_1250_CONVERSION = 27,
};

// B_SUBSTITUTE (0x1A) is the byte written in place of each character that the
// target cannot hold.

// Both conversions read up to *srcLen bytes of src and write up to *dstLen bytes
// to dst, and report in them how many bytes were consumed and produced. They stop
// where the room ends, and leave a character (or an escape sequence) cut off at
// the end of src unconsumed, so that the caller can feed it again with what
// follows. *state carries the shift state of stateful encodings (JIS) across
// calls; it starts at 0. Each character that cannot be converted, and each byte
// that is not valid in the source, becomes one substitute byte.
//
// Shift-JIS is the form Windows writes (code page 932). JIS is the 7-bit form
// with escape sequences; a call that consumes all of its source ends the output
// in ASCII.
//
// Returns B_OK, B_BAD_VALUE for missing arguments, or B_ERROR for an unknown
// conversion constant.
status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
    int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);
status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
    int32* dstLen, int32* state, char substitute = B_SUBSTITUTE);
