#include "lyrics/LyricsWriter.h"

#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

std::string encode_lyrics(const std::list<std::string>& lines, int32 crType, int32 encoding)
{
    std::string text = lines_to_text(lines, crType);
    if (encoding == kEncodingUTF8)
        return text;
    std::string converted;
    if (!convert_whole_from_utf8(cvt_enum_ec_to_bconv(encoding), text, &converted))
        return text;
    return converted;
}
