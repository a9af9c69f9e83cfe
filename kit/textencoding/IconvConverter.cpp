#include "textencoding/IconvConverter.h"

#include <cerrno>

namespace kit {

IconvConverter::IconvConverter(const char* to, const char* from)
    : fDescriptor(iconv_open(to, from))
{
}

IconvConverter::~IconvConverter()
{
    if (IsValid())
        iconv_close(fDescriptor);
}

bool IconvConverter::Convert(const char** src, size_t* srcLeft, char** dst, size_t* dstLeft,
    CharacterLength refusedLength, char substitute)
{
    while (*srcLeft > 0) {
        char* in = const_cast<char*>(*src);
        size_t result = iconv(fDescriptor, &in, srcLeft, dst, dstLeft);
        *src = in;
        if (result != size_t(-1))
            return true;
        if (errno == E2BIG)
            return true;
        if (errno != EILSEQ && errno != EINVAL)
            return false;
        // iconv also calls a lead byte that can never start a character "cut off"
        // when too few bytes follow it; only a true prefix of a character is left
        // for the next call, everything else becomes a substitute.
        int length = refusedLength(reinterpret_cast<const uint8*>(*src), *srcLeft);
        if (length == 0 || *dstLeft == 0)
            return true;
        **dst = substitute;
        ++*dst;
        --*dstLeft;
        *src += length;
        *srcLeft -= size_t(length);
    }
    return true;
}

size_t IconvConverter::ConvertOne(const char* src, size_t srcLength, char* dst, size_t dstRoom)
{
    iconv(fDescriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(src);
    char* out = dst;
    size_t inLeft = srcLength, outLeft = dstRoom;
    if (iconv(fDescriptor, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    return size_t(out - dst);
}

} // namespace kit
