/*
 * Turns text into separate lines and back, and maps encoding numbers to conversion constants.
 * text_to_lines splits at LF alone, so text with CRs has to pass through normalize_line_ends
 * first; split_any_line_ends takes mixed line ends in one pass. Zero bytes end the text when
 * splitting or normalizing, whereas joining copies each line whole.
 */
#include "lyrics/LyricsText.h"

#include <algorithm>
#include <cstring>
#include <textencoding/UTF8.h>

#include "lyrics/LineSplitter.h"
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
    LineSplitter splitter(lines);
    splitter.Add(text);
    splitter.Finish();
}

std::vector<std::string> split_any_line_ends(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        // Stepping over both bytes of a CR-LF keeps it one line end: "a\r\n\nb" gives "a", "" and
        // "b". At the end of the text compare sees no bytes, and start moves past the size.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

size_t normalize_line_ends_in_place(char* text, size_t size, int32 crType)
{
    size = strnlen(text, size);
    if (crType == kCRTypeCR) {
        // The search resumes at the byte just rewritten, which is no longer a CR, and stops when
        // none is left.
        for (char* cr = text; (cr = static_cast<char*>(std::memchr(cr, '\r', size_t(text + size - cr))));)
            *cr = '\n';
        return size;
    }
    char* cr = static_cast<char*>(std::memchr(text, '\r', size));
    if (cr == nullptr)
        return size;
    char* out = cr;
    const char* const end = text + size;
    // Each run between CRs slides down to out; the ranges may overlap, hence memmove. The 6 bytes
    // "a\r\nb\r\n" become the 4 bytes "a\nb\n".
    for (const char* start = cr + 1; start < end;) {
        const char* next = static_cast<const char*>(std::memchr(start, '\r', size_t(end - start)));
        const char* stop = next != nullptr ? next : end;
        std::memmove(out, start, size_t(stop - start));
        out += stop - start;
        start = stop + 1;
    }
    return size_t(out - text);
}

std::string normalize_line_ends(std::string_view text, int32 crType)
{
    std::string result(text);
    result.resize(normalize_line_ends_in_place(result.data(), result.size(), crType));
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

// kEncodingDetect has no case here and would select ISO-1, so the encoding must be settled before
// the call.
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
