#pragma once

#include <string>
#include <string_view>
#include <support/SupportDefs.h>

// The whole conversion of UTF-8 text into another encoding, however much the
// text grows: the platform's conversion runs over the text piece by piece until
// every byte is consumed. Bytes that cannot be converted become the substitute
// byte; an incomplete sequence at the very end becomes one substitute byte.
// False when the platform reports an error; out is then unspecified.
constexpr char kLyricsSubstitute = 0x1A;

bool convert_whole_from_utf8(uint32 conversion, std::string_view text, std::string* out);
