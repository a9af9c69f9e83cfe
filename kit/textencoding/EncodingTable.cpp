/*
 * Links conversion constants to iconv's encoding names and to functions that measure a character
 * iconv refused. Such a function answers 1 for a byte to replace alone, the full length for a lead
 * byte with fitting trail bytes, or 0 when more input is needed. IconvConverter::Convert() asks
 * only with at least one byte left, so p[0] is read without a check.
 */
#include "textencoding/EncodingTable.h"

#include <textencoding/UTF8.h>

#include "textencoding/Utf8Sequence.h"

namespace kit {

namespace {

int single_byte(const uint8*, size_t)
{
    return 1;
}

int double_byte(const uint8* p, size_t left, uint8 trailLow)
{
    if (p[0] < 0x81 || p[0] == 0xFF)
        return 1;
    if (left < 2)
        return 0;
    // A bad trail byte is not swallowed with its lead. For B0 41, trailLow 0xA1 gives 1 and keeps
    // the "A", while trailLow 0x40 gives 2.
    return p[1] >= trailLow && p[1] != 0x7F && p[1] != 0xFF ? 2 : 1;
}

int shift_jis(const uint8* p, size_t left)
{
    uint8 b = p[0];
    // The gap from 0xA0 to 0xDF holds single bytes, among them the half-width katakana.
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead)
        return 1;
    if (left < 2)
        return 0;
    uint8 t = p[1];
    return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC) ? 2 : 1;
}

int euc_jp(const uint8* p, size_t left)
{
    uint8 b = p[0];
    if (b < 0x8E || b == 0xFF || (b > 0x8F && b < 0xA1))
        return 1;
    // 0x8F introduces a three-byte character; 0x8E and the leads from 0xA1 up take two bytes.
    size_t length = b == 0x8F ? 3 : 2;
    if (left < length)
        return 0;
    for (size_t i = 1; i < length; i++) {
        // After a bad trail byte only the lead is skipped, so the bytes behind it are looked at
        // again.
        if (p[i] < 0xA1 || p[i] == 0xFF)
            return 1;
    }
    return int(length);
}

int multi_byte_40(const uint8* p, size_t left)
{
    return double_byte(p, left, 0x40);
}

int multi_byte_a1(const uint8* p, size_t left)
{
    return double_byte(p, left, 0xA1);
}

// Row order does not matter to the search. A new row needs a name that iconv_open() accepts and a
// length function that fits the encoding's lead bytes.
const EncodingInfo kEncodings[] = {
    {B_ISO1_CONVERSION, "ISO-8859-1", single_byte},
    {B_ISO2_CONVERSION, "ISO-8859-2", single_byte},
    {B_ISO3_CONVERSION, "ISO-8859-3", single_byte},
    {B_ISO4_CONVERSION, "ISO-8859-4", single_byte},
    {B_ISO5_CONVERSION, "ISO-8859-5", single_byte},
    {B_ISO6_CONVERSION, "ISO-8859-6", single_byte},
    {B_ISO7_CONVERSION, "ISO-8859-7", single_byte},
    {B_ISO8_CONVERSION, "ISO-8859-8", single_byte},
    {B_ISO9_CONVERSION, "ISO-8859-9", single_byte},
    {B_ISO10_CONVERSION, "ISO-8859-10", single_byte},
    {B_MAC_ROMAN_CONVERSION, "MACINTOSH", single_byte},
    {B_SJIS_CONVERSION, "CP932", shift_jis},
    {B_EUC_CONVERSION, "EUC-JP", euc_jp},
    {B_MS_WINDOWS_CONVERSION, "CP1252", single_byte},
    {B_KOI8R_CONVERSION, "KOI8-R", single_byte},
    {B_MS_WINDOWS_1251_CONVERSION, "CP1251", single_byte},
    {B_MS_DOS_866_CONVERSION, "CP866", single_byte},
    {B_MS_DOS_CONVERSION, "CP437", single_byte},
    {B_EUC_KR_CONVERSION, "EUC-KR", multi_byte_a1},
    {B_ISO13_CONVERSION, "ISO-8859-13", single_byte},
    {B_ISO14_CONVERSION, "ISO-8859-14", single_byte},
    {B_ISO15_CONVERSION, "ISO-8859-15", single_byte},
    {B_BIG5_CONVERSION, "BIG5", multi_byte_40},
    {B_GBK_CONVERSION, "GBK", multi_byte_40},
    {B_MS_WINDOWS_1250_CONVERSION, "CP1250", single_byte},
};

} // namespace

const EncodingInfo* find_encoding(uint32 constant)
{
    for (const EncodingInfo& info : kEncodings) {
        if (info.constant == constant)
            return &info;
    }
    return nullptr;
}

int utf8_refused_length(const uint8* p, size_t left)
{
    int length = utf8_sequence_length(p, left);
    // A negative length marks a malformed byte, stepped over alone; 0 passes through as "cut off".
    return length < 0 ? 1 : length;
}

} // namespace kit
