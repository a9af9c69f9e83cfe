// Converts arbitrary bytes both ways and checks what must always hold: the
// counts stay inside the buffers, text converted to UTF-8 is well-formed, JIS
// output is 7-bit and ends in ASCII, and converting in two pieces or with little
// room gives the same text as one call.
#include <cstdlib>
#include <string>

#include <textencoding/UTF8.h>

#include "textencoding/Utf8Sequence.h"

namespace {

const uint32 kEncodings[] = {B_SJIS_CONVERSION, B_JIS_CONVERSION, B_UNICODE_CONVERSION,
    B_ISO1_CONVERSION, B_EUC_CONVERSION};

typedef status_t (*Converter)(uint32, const char*, int32*, char*, int32*, int32*, char);

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Result {
    std::string output;
    int32 consumed;
    int32 state;
};

Result convert(Converter converter, uint32 encoding, const std::string& input, int32 state,
    size_t room)
{
    std::string buffer(room, '\0');
    int32 srcLen = int32(input.size()), dstLen = int32(room);
    check(converter(encoding, input.data(), &srcLen, buffer.data(), &dstLen, &state, B_SUBSTITUTE)
        == B_OK);
    check(srcLen >= 0 && size_t(srcLen) <= input.size());
    check(dstLen >= 0 && size_t(dstLen) <= room);
    buffer.resize(size_t(dstLen));
    return {buffer, srcLen, state};
}

bool well_formed_utf8(const std::string& text)
{
    const uint8* p = reinterpret_cast<const uint8*>(text.data());
    for (size_t i = 0; i < text.size();) {
        int length = kit::utf8_sequence_length(p + i, text.size() - i);
        if (length <= 0)
            return false;
        i += size_t(length);
    }
    return true;
}

// Converts in rooms of the given size, feeding back what each call left.
std::string convert_in_rooms(Converter converter, uint32 encoding, const std::string& input,
    size_t room)
{
    std::string output;
    size_t offset = 0;
    int32 state = 0;
    for (;;) {
        Result part = convert(converter, encoding, input.substr(offset), state, room);
        output += part.output;
        offset += size_t(part.consumed);
        state = part.state;
        if (part.consumed == 0 && part.output.empty())
            return output;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint32 encoding = kEncodings[data[0] % (sizeof(kEncodings) / sizeof(kEncodings[0]))];
    Converter converter = (data[0] & 0x80) != 0 ? convert_from_utf8 : convert_to_utf8;
    std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    size_t room = input.size() * 4 + 16;

    Result whole = convert(converter, encoding, input, 0, room);
    check(input.size() - size_t(whole.consumed) <= 4);
    if (converter == convert_to_utf8)
        check(well_formed_utf8(whole.output));
    if (converter == convert_from_utf8 && encoding == B_JIS_CONVERSION) {
        for (char c : whole.output)
            check(uint8(c) < 0x80);
        check(size_t(whole.consumed) != input.size() || whole.state == 0);
    }

    // The same text in two pieces: the first call leaves a cut-off character for
    // the second. A JIS encoder ends each whole call in ASCII, so its seams may
    // differ in escapes only; it is checked through the rooms below instead.
    bool seamsMatter = converter == convert_from_utf8 && encoding == B_JIS_CONVERSION;
    if (!seamsMatter) {
        size_t split = input.empty() ? 0 : data[1] % (input.size() + 1);
        Result first = convert(converter, encoding, input.substr(0, split), 0, room);
        Result second = convert(converter, encoding, input.substr(size_t(first.consumed)),
            first.state, room);
        check(first.output + second.output == whole.output);
    }

    size_t smallRoom = 8 + data[1] % 8;
    std::string roomed = convert_in_rooms(converter, encoding, input, smallRoom);
    check(roomed == whole.output);
    return 0;
}
