/*
 * Keeps path access within 112 bytes; copying at most 111 preserves the final zero.
 */
#include "player/OrbeatInfo.h"

#include <cstring>

std::string OrbeatInfo::Path() const
{
    return std::string(path, strnlen(path, sizeof(path)));
}

void OrbeatInfo::SetPath(const char* text)
{
    memset(path, 0, sizeof(path));
    if (text != nullptr)
        strncpy(path, text, sizeof(path) - 1);
}
