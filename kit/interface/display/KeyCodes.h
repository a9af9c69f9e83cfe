#pragma once

#include <string>
#include <support/SupportDefs.h>

namespace kit {

// The keyboard code ("key") of the key that types a character, for the keys
// whose code the system's shortcuts look at; 0 when the character has no
// fixed key.
int32 key_code_for_char(int32 character);

// The UTF-8 bytes of a code point.
std::string utf8_of(uint32 codePoint);

} // namespace kit
