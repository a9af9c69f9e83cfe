/*
 * Supplies the length-limited copy and the case-blind match that INI names rest on, and a pair
 * whose zero-filled buffers are written through that copy.
 */
#include "framework/IniFilePair.h"

#include <cstring>

void ini_copy_cut(char* dst, const char* src, int n)
{
    size_t length = strnlen(src, size_t(n));
    memmove(dst, src, length);
    dst[length] = '\0';
}

bool ini_names_match(const char* stored, const char* given, int n)
{
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    for (int i = 0; i < n; i++) {
        if (upper(stored[i]) != upper(given[i]))
            return false;
        if (stored[i] == '\0')
            return true;
    }
    // All n bytes matched, so given may run on: with n = 4, stored "Colo" matches "color".
    return stored[n] == '\0';
}

TIniFilePair::TIniFilePair(int n)
    : fLineLength(n),
      fKey(new char[size_t(n) + 1]()),
      fValue(new char[size_t(n) + 1]())
{
}

void TIniFilePair::SetKey(const char* key)
{
    ini_copy_cut(fKey.get(), key, fLineLength);
}

void TIniFilePair::SetValue(const char* value)
{
    ini_copy_cut(fValue.get(), value, fLineLength);
}
