/*
 * Converts text between UTF-8 and the other encodings, in pieces if the caller wishes. Both public
 * functions go through convert, which checks the arguments and picks one of three ways: the JIS
 * code, a checked copy, or iconv with a name from the encoding table. The two lengths work both
 * ways: they hold the limits on entry and the bytes consumed and produced on success.
 */
#include <textencoding/UTF8.h>

#include <cstring>

#include "textencoding/EncodingTable.h"
#include "textencoding/IconvConverter.h"
#include "textencoding/JisConversion.h"
#include "textencoding/Utf8Sequence.h"

namespace {

// A null buffer is accepted when its length is 0. Negative lengths must be stopped here, because
// later code casts them to size_t, where -1 would become a huge count.
bool valid_arguments(const char* src, const int32* srcLen, const char* dst, const int32* dstLen)
{
    if (srcLen == nullptr || dstLen == nullptr || *srcLen < 0 || *dstLen < 0)
        return false;
    return (src != nullptr || *srcLen == 0) && (dst != nullptr || *dstLen == 0);
}

// UTF-8 to UTF-8: well-formed characters are copied, malformed bytes replaced.
status_t copy_utf8(const char* src, int32* srcLen, char* dst, int32* dstLen, char substitute)
{
    const uint8* in = reinterpret_cast<const uint8*>(src);
    size_t length = size_t(*srcLen), room = size_t(*dstLen), i = 0, produced = 0;
    // The bytes 61 FF C3 with enough room give "a" and one substitute, while C3 waits for its
    // second byte: both lengths become 2.
    while (i < length) {
        int sequence = kit::utf8_sequence_length(in + i, length - i);
        if (sequence == 0)
            break;
        size_t count = sequence < 0 ? 1 : size_t(sequence);
        // Checked before writing, so a character goes out whole or stays unconsumed.
        if (produced + count > room)
            break;
        if (sequence < 0)
            dst[produced] = substitute;
        else
            std::memcpy(dst + produced, src + i, count);
        produced += count;
        i += count;
    }
    *srcLen = int32(i);
    *dstLen = int32(produced);
    return B_OK;
}

status_t convert_with_iconv(const char* to, const char* from, kit::CharacterLength refused,
    const char* src, int32* srcLen, char* dst, int32* dstLen, char substitute)
{
    kit::IconvConverter converter(to, from);
    if (!converter.IsValid())
        return B_ERROR;
    const char* in = src;
    char* out = dst;
    size_t inLeft = size_t(*srcLen), outLeft = size_t(*dstLen);
    // Convert moves both pointers on, so their distances from src and dst are the bytes consumed
    // and produced.
    if (!converter.Convert(&in, &inLeft, &out, &outLeft, refused, substitute))
        return B_ERROR;
    *srcLen = int32(in - src);
    *dstLen = int32(out - dst);
    return B_OK;
}

enum class Direction { ToUtf8, FromUtf8 };

// Converts between UTF-8 and the encoding the one way: JIS by its own code
// (state carries its shifts), UTF-8 itself by copying, the others through iconv.
status_t convert(Direction direction, uint32 encoding, const char* src, int32* srcLen, char* dst,
    int32* dstLen, int32* state, char substitute)
{
    if (!valid_arguments(src, srcLen, dst, dstLen))
        return B_BAD_VALUE;
    // Without a caller's state, the shifts last for this call alone.
    int32 ownState = 0;
    if (state == nullptr)
        state = &ownState;
    bool toUtf8 = direction == Direction::ToUtf8;
    if (encoding == B_JIS_CONVERSION) {
        return toUtf8 ? kit::jis_to_utf8(src, srcLen, dst, dstLen, state, substitute)
                      : kit::jis_from_utf8(src, srcLen, dst, dstLen, state, substitute);
    }
    if (encoding == B_UNICODE_CONVERSION)
        return copy_utf8(src, srcLen, dst, dstLen, substitute);
    const kit::EncodingInfo* info = kit::find_encoding(encoding);
    if (info == nullptr)
        return B_ERROR;
    if (toUtf8) {
        // The length function has to fit the source side: the encoding's own here, the UTF-8 one
        // below.
        return convert_with_iconv("UTF-8", info->iconvName, info->characterLength, src, srcLen,
            dst, dstLen, substitute);
    }
    return convert_with_iconv(info->iconvName, "UTF-8", kit::utf8_refused_length, src, srcLen,
        dst, dstLen, substitute);
}

} // namespace

status_t convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst,
    int32* dstLen, int32* state, char substitute)
{
    return convert(Direction::ToUtf8, srcEncoding, src, srcLen, dst, dstLen, state, substitute);
}

status_t convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst,
    int32* dstLen, int32* state, char substitute)
{
    return convert(Direction::FromUtf8, dstEncoding, src, srcLen, dst, dstLen, state, substitute);
}
