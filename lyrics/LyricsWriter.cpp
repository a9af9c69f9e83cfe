/*
 * Turns a document into file bytes and puts them in its file. encode_lyrics joins the lines and
 * converts them; write_lyrics passes the result to write_encoded_lyrics, which a caller can also
 * use directly after looking at the substitute count.
 */
#include "lyrics/LyricsWriter.h"

#include <algorithm>

#include <storage/Entry.h>
#include <storage/Path.h>

#include "framework/SafeFile.h"

#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsText.h"
#include "lyrics/WholeConversion.h"

namespace {

constexpr const char* kLyricsType = "text/plain";

} // namespace

std::string encode_lyrics(const std::list<std::string>& lines, int32 crType, int32 encoding,
    size_t* substitutes)
{
    if (substitutes != nullptr)
        *substitutes = 0;
    std::string text = lines_to_text(lines, crType);
    if (encoding == kEncodingUTF8)
        return text;
    std::string converted;
    // After a failed conversion the contents of converted are unspecified, so the joined UTF-8
    // text is returned and the count stays 0.
    if (!convert_whole_from_utf8(cvt_enum_ec_to_bconv(encoding), text, &converted))
        return text;
    if (substitutes != nullptr) {
        // The text's own substitute bytes stay what they are in every encoding.
        auto count = [](const std::string& bytes) {
            return size_t(std::count(bytes.begin(), bytes.end(), kLyricsSubstitute));
        };
        // A text with 1 such byte of its own and 3 after conversion reports 2.
        const size_t own = count(text), result = count(converted);
        *substitutes = result > own ? result - own : 0;
    }
    return converted;
}

status_t write_lyrics(const std::list<std::string>& lines, const TLyricsInfo& info)
{
    return write_encoded_lyrics(encode_lyrics(lines, info.crType, info.encoding), info);
}

status_t write_encoded_lyrics(std::string_view bytes, const TLyricsInfo& info)
{
    BPath path;
    // A link is not followed here, so the path is the link's own. A reference that cannot be
    // resolved returns its error before anything is written.
    BEntry entry(&info.ref);
    status_t status = entry.InitCheck() == B_OK ? entry.GetPath(&path) : entry.InitCheck();
    if (status != B_OK)
        return status;
    return tovali::replace_file(path.Path(), bytes, kLyricsType);
}
