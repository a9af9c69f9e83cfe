#pragma once

#include <support/SupportDefs.h>

#include "textencoding/IconvConverter.h"

namespace kit {

// What the kit knows of one conversion constant: iconv's name of the encoding and
// how long a character of it is, to step over one that cannot be converted.
struct EncodingInfo {
    uint32 constant;
    const char* iconvName;
    CharacterLength characterLength;
};

// The encoding of a conversion constant, or nullptr for an unknown constant.
const EncodingInfo* find_encoding(uint32 constant);

// The length of the UTF-8 character at p for stepping over it: a refused
// well-formed character whole, a malformed byte alone.
int utf8_refused_length(const uint8* p, size_t left);

} // namespace kit
