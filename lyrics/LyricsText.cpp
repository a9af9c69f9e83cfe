#include "lyrics/LyricsText.h"

#include <cstring>
#include <textencoding/UTF8.h>

#include "lyrics/LyricsInfo.h"

namespace {

const char* line_end_bytes(int32 crType)
{
    switch (crType) {
        case kCRTypeCRLF:
            return "\r\n";
        case kCRTypeCR:
            return "\r";
        default:
            return "\n";
    }
}

} // namespace

void text_to_lines(const char* text, std::list<std::string>* lines)
{
    lines->clear();
    const char* end = text + std::strlen(text);
    for (const char* start = text; start < end;) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', end - start));
        const char* stop = lf != nullptr ? lf : end;
        lines->emplace_back(start, stop);
        start = lf != nullptr ? lf + 1 : end;
    }
}

std::string normalize_line_ends(std::string_view text, int32 crType)
{
    text = text.substr(0, text.find('\0'));
    std::string result;
    result.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t cr = text.find('\r', start);
        size_t stop = cr != std::string_view::npos ? cr : text.size();
        result.append(text, start, stop - start);
        if (cr != std::string_view::npos && crType == kCRTypeCR)
            result += '\n';
        start = stop + 1;
    }
    return result;
}

std::string lines_to_text(const std::list<std::string>& lines, int32 crType)
{
    const std::string_view lineEnd = line_end_bytes(crType);
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + lineEnd.size();
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

uint32 cvt_enum_ec_to_bconv(int32 encoding)
{
    switch (encoding) {
        case kEncodingUTF8:
            return B_UNICODE_CONVERSION;
        case kEncodingShiftJIS:
            return B_SJIS_CONVERSION;
        case kEncodingJIS:
            return B_JIS_CONVERSION;
        default:
            return B_ISO1_CONVERSION;
    }
}
