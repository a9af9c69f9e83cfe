#include "lyrics/LyricsReader.h"

#include <textencoding/UTF8.h>

#include "framework/TVLString.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

namespace {

int32 encoding_of_charset(uint32 charset)
{
    switch (charset) {
        case B_JIS_CONVERSION:
            return kEncodingJIS;
        case B_SJIS_CONVERSION:
            return kEncodingShiftJIS;
        default:
            return kEncodingUTF8;
    }
}

} // namespace

void decode_lyrics(const std::string& bytes, int32 readEncoding, std::list<std::string>* lines,
    int32* crType, int32* encoding)
{
    const char* raw = bytes.c_str();
    *crType = tovali::detect_cr_type(raw);
    *encoding = readEncoding == kEncodingDetect
        ? encoding_of_charset(tovali::detect_charset(raw))
        : readEncoding;
    std::string text = normalize_line_ends(bytes, *crType);
    if (*encoding != kEncodingUTF8) {
        std::string converted;
        if (convert_whole_to_utf8(cvt_enum_ec_to_bconv(*encoding), text, &converted))
            text.swap(converted);
    }
    text_to_lines(text.c_str(), lines);
}
