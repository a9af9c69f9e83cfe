/*
 * Joins the lines with their line end, converts the result unless it is UTF-8, and hands the
 * finished bytes to replace_file. Encoding is complete before the file replacement starts.
 */
#include "lyrics/LyricsWriter.h"

#include <storage/Entry.h>
#include <storage/Path.h>

#include "framework/SafeFile.h"

#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

namespace {

constexpr const char* kLyricsType = "text/plain";

} // namespace

std::string encode_lyrics(const std::list<std::string>& lines, int32 crType, int32 encoding)
{
    std::string text = lines_to_text(lines, crType);
    if (encoding == kEncodingUTF8)
        return text;
    std::string converted;
    // The converter may leave partial output on failure, so the untouched text is returned
    // instead.
    if (!convert_whole_from_utf8(cvt_enum_ec_to_bconv(encoding), text, &converted))
        return text;
    return converted;
}

status_t write_lyrics(const std::list<std::string>& lines, const TLyricsInfo& info)
{
    BPath path;
    BEntry entry(&info.ref);
    // An entry that cannot be resolved returns its status before anything is encoded.
    status_t status = entry.InitCheck() == B_OK ? entry.GetPath(&path) : entry.InitCheck();
    if (status != B_OK)
        return status;
    return tovali::replace_file(path.Path(), encode_lyrics(lines, info.crType, info.encoding),
        kLyricsType);
}
