#include <cstdlib>
#include <string>

#include "framework/TVLString.h"
#include "lyrics/LyricsText.h"

// Detection, line-end normalising and splitting of a file's bytes: the lines
// joined again with LF must give back the normalised text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    int32 crType = tovali::detect_cr_type(raw.c_str());
    uint32 charset = tovali::detect_charset(raw.c_str());
    if (crType < 0 || crType > 2 || (charset != 11 && charset != 13 && charset != 15))
        std::abort();

    std::string normalized = normalize_line_ends(raw, crType);
    if (normalized.find('\r') != std::string::npos)
        std::abort();
    std::list<std::string> lines;
    text_to_lines(normalized.c_str(), &lines);
    std::string joined = lines_to_text(lines, 0);
    if (!normalized.empty() && normalized.back() != '\n')
        normalized += '\n';
    if (joined != normalized)
        std::abort();
    return 0;
}
