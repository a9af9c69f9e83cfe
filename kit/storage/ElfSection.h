#pragma once

#include <vector>
#include <support/SupportDefs.h>

class BPositionIO;

namespace kit {

// Reads the named section of an ELF file (32 or 64 bits, little-endian) into
// bytes. The file is outside input: every offset and size is checked against
// its length. B_OK with the bytes; B_NAME_NOT_FOUND for a well-formed file
// without the section; B_BAD_DATA for anything that is not a well-formed ELF file.
status_t read_elf_section(BPositionIO* file, const char* name, size_t maxSize,
    std::vector<char>* bytes);

} // namespace kit
