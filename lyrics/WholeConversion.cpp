#include "lyrics/WholeConversion.h"

#include <algorithm>
#include <textencoding/UTF8.h>

namespace {

using Converter = status_t (*)(uint32, const char*, int32*, char*, int32*, int32*, char);

// The pieces stay well inside the platform's 32-bit lengths.
constexpr size_t kPieceSize = 1 << 24;
// Room per source byte: single-byte katakana grow to three UTF-8 bytes, and JIS
// adds escape sequences around every change of character set.
constexpr size_t kGrowth = 3;
constexpr size_t kSlack = 16;

bool convert_whole(Converter convert, uint32 conversion, std::string_view text,
    std::string* out)
{
    out->clear();
    int32 state = 0;
    while (!text.empty()) {
        size_t piece = std::min(text.size(), kPieceSize);
        size_t used = out->size();
        size_t room = piece * kGrowth + kSlack;
        out->resize(used + room);
        int32 sourceLength = int32(piece);
        int32 roomLength = int32(room);
        status_t status = convert(conversion, text.data(), &sourceLength, out->data() + used,
            &roomLength, &state, kLyricsSubstitute);
        out->resize(used + std::clamp(size_t(std::max(roomLength, int32(0))), size_t(0), room));
        if (status != B_OK)
            return false;
        if (sourceLength <= 0) {
            // The room always holds a character, so only an incomplete one is left,
            // and no more bytes will follow it.
            *out += kLyricsSubstitute;
            break;
        }
        text.remove_prefix(std::min(size_t(sourceLength), text.size()));
    }
    return true;
}

} // namespace

bool convert_whole_to_utf8(uint32 conversion, std::string_view text, std::string* out)
{
    return convert_whole(&convert_to_utf8, conversion, text, out);
}

bool convert_whole_from_utf8(uint32 conversion, std::string_view text, std::string* out)
{
    return convert_whole(&convert_from_utf8, conversion, text, out);
}
