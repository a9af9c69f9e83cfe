/*
 * Bounds names to what a field of B_OS_NAME_LENGTH bytes can hold, cutting long text between UTF-8
 * characters.
 */
#include "support/private/KernelName.h"

#include <algorithm>
#include <cstring>

namespace kit::kernel {

namespace {

size_t cut_at_character(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t cut = limit;
    // Bytes of the form 10xxxxxx continue a character: with limit 31 and a three-byte character at
    // 30 to 32, the cut moves back to 30.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        cut--;
    return cut;
}

} // namespace

std::string kernel_name(const char* name, const char* fallback)
{
    std::string text = name != nullptr ? name : fallback;
    text.resize(cut_at_character(text, B_OS_NAME_LENGTH - 1));
    return text;
}

void copy_kernel_name(char (&field)[B_OS_NAME_LENGTH], const std::string& name)
{
    size_t length = std::min<size_t>(name.size(), B_OS_NAME_LENGTH - 1);
    std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

} // namespace kit::kernel
