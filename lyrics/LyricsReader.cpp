#include "lyrics/LyricsReader.h"

#include <storage/File.h>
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

// The whole file; a read that delivers less ends the bytes where the data ends.
bool read_whole_file(const entry_ref& ref, std::string* bytes)
{
    BFile file(&ref, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return false;
    off_t size = 0;
    if (file.GetSize(&size) != B_OK || size < 0)
        size = 0;
    bytes->resize(size_t(size));
    ssize_t read = size > 0 ? file.Read(bytes->data(), bytes->size()) : 0;
    bytes->resize(read > 0 ? size_t(read) : 0);
    return true;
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

bool load_lyrics(const entry_ref& ref, std::list<std::string>* lines, int32* crType,
    int32* encoding, int32 readEncoding)
{
    std::string bytes;
    if (!read_whole_file(ref, &bytes))
        return false;
    decode_lyrics(bytes, readEncoding, lines, crType, encoding);
    return true;
}
