#pragma once

#include <cstddef>
#include <iconv.h>
#include <support/SupportDefs.h>

namespace kit {

// The length of the character at p in a source encoding: above 0 for a character
// to replace whole, 0 when it is cut off by the end of the bytes left.
typedef int (*CharacterLength)(const uint8* p, size_t left);

// One iconv conversion descriptor, owned. Convert runs the bulk conversion and
// steps over what iconv refuses itself, one substitute byte per refused
// character, since iconv's own transliteration cannot write a chosen byte.
class IconvConverter {
public:
    IconvConverter(const char* to, const char* from);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool IsValid() const { return fDescriptor != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [*src, *src + *srcLeft) into [*dst, *dst + *dstLeft) as
    // fits, advancing the pointers and shrinking the counts. Stops at a character
    // cut off by the end of the source. Returns false when iconv fails otherwise.
    bool Convert(const char** src, size_t* srcLeft, char** dst, size_t* dstLeft,
        CharacterLength refusedLength, char substitute);

    // Converts exactly one character of length srcLength; returns the number of
    // bytes written, or 0 when the character cannot be converted or does not fit.
    size_t ConvertOne(const char* src, size_t srcLength, char* dst, size_t dstRoom);

private:
    iconv_t fDescriptor;
};

} // namespace kit
