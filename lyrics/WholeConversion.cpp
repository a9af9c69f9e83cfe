#include "lyrics/WholeConversion.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <textencoding/UTF8.h>

namespace {

using Converter = status_t (*)(uint32, const char*, int32*, char*, int32*, int32*, char);

// The text is converted in pieces through a small buffer that stays in the
// cache. Pieces end after a line feed where they can: there every encoding is
// back in ASCII, so a stateful encoding (JIS) writes no extra escape sequences
// at the cut.
constexpr size_t kPieceSize = 256 * 1024;
// Room per source byte: single-byte katakana grow to three UTF-8 bytes, and JIS
// adds escape sequences around every change of character set.
constexpr size_t kGrowth = 3;
constexpr size_t kSlack = 16;

size_t next_piece(std::string_view text)
{
    if (text.size() <= kPieceSize)
        return text.size();
    size_t lineFeed = text.rfind('\n', kPieceSize - 1);
    return lineFeed != std::string_view::npos ? lineFeed + 1 : kPieceSize;
}

using Sink = std::function<void(std::string_view)>;

bool convert_whole(Converter convert, uint32 conversion, std::string_view text, const Sink& sink)
{
    // Room for the largest piece, left unfilled: a short text needs little.
    const size_t roomSize = std::min(text.size(), kPieceSize) * kGrowth + kSlack;
    std::unique_ptr<char[]> room(new char[roomSize]);
    int32 state = 0;
    while (!text.empty()) {
        int32 sourceLength = int32(next_piece(text));
        int32 roomLength = int32(roomSize);
        if (convert(conversion, text.data(), &sourceLength, room.get(), &roomLength, &state,
                kLyricsSubstitute) != B_OK)
            return false;
        sink(std::string_view(room.get(), std::clamp(size_t(std::max(roomLength, int32(0))),
            size_t(0), roomSize)));
        if (sourceLength <= 0) {
            // The room always holds a character, so only an incomplete one is left,
            // and no more bytes will follow it.
            sink(std::string_view(&kLyricsSubstitute, 1));
            break;
        }
        text.remove_prefix(std::min(size_t(sourceLength), text.size()));
    }
    return true;
}

bool convert_whole_into(Converter convert, uint32 conversion, std::string_view text,
    std::string* out)
{
    out->clear();
    out->reserve(text.size() + text.size() / 2);
    return convert_whole(convert, conversion, text, [out](std::string_view piece) {
        out->append(piece);
    });
}

} // namespace

bool convert_whole_to_utf8(uint32 conversion, std::string_view text, std::string* out)
{
    return convert_whole_into(&convert_to_utf8, conversion, text, out);
}

bool convert_whole_from_utf8(uint32 conversion, std::string_view text, std::string* out)
{
    return convert_whole_into(&convert_from_utf8, conversion, text, out);
}
