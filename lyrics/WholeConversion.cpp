#include "lyrics/WholeConversion.h"

#include <algorithm>
#include <memory>
#include <textencoding/UTF8.h>

namespace {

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

} // namespace

bool convert_whole_from_utf8(uint32 conversion, std::string_view text, std::string* out)
{
    out->clear();
    out->reserve(text.size() + text.size() / 2);
    // Room for the largest piece, left unfilled: a short text needs little.
    const size_t roomSize = std::min(text.size(), kPieceSize) * kGrowth + kSlack;
    std::unique_ptr<char[]> room(new char[roomSize]);
    int32 state = 0;
    while (!text.empty()) {
        int32 sourceLength = int32(next_piece(text));
        int32 roomLength = int32(roomSize);
        if (convert_from_utf8(conversion, text.data(), &sourceLength, room.get(), &roomLength,
                &state, kLyricsSubstitute) != B_OK)
            return false;
        out->append(room.get(), std::clamp(size_t(std::max(roomLength, int32(0))), size_t(0),
            roomSize));
        if (sourceLength <= 0) {
            // The room always holds a character, so only an incomplete one is left,
            // and no more bytes will follow it.
            out->push_back(kLyricsSubstitute);
            break;
        }
        text.remove_prefix(std::min(size_t(sourceLength), text.size()));
    }
    return true;
}
