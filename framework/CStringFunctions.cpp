/*
 * Trims, cuts, searches and splices C strings into buffers that the caller provides. The writing
 * functions work out a start and a length, or build the result in a std::string, and leave the
 * copy and its terminator to copy_range. None is told the size of dst, so the caller must have
 * room for the result and its terminator.
 */
#include "framework/CStringFunctions.h"

#include <cstring>
#include <string>

namespace {

bool is_white(char c)
{
    switch (c) {
        case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
            return true;
        default:
            return false;
    }
}

int copy_range(char* dst, const char* from, size_t length)
{
    // The ranges overlap when a buffer is trimmed in place, hence memmove. The terminator has to
    // come after the move, since it may land on a byte of the source.
    memmove(dst, from, length);
    dst[length] = '\0';
    return int(length);
}

} // namespace

int trimleft(char* dst, const char* src)
{
    const char* begin = src;
    while (is_white(*begin))
        begin++;
    return copy_range(dst, begin, strlen(begin));
}

int trimright(char* dst, const char* src)
{
    size_t length = strlen(src);
    while (length > 0 && is_white(src[length - 1]))
        length--;
    return copy_range(dst, src, length);
}

int trim(char* dst, const char* src)
{
    const char* begin = src;
    while (is_white(*begin))
        begin++;
    // Measured from begin, so a text of nothing but white space gives 0 and the loop cannot run
    // back past begin.
    size_t length = strlen(begin);
    while (length > 0 && is_white(begin[length - 1]))
        length--;
    return copy_range(dst, begin, length);
}

int mid(char* dst, const char* src, int start, int count)
{
    size_t length = strlen(src);
    size_t first = start < 1 ? 0 : size_t(start - 1);
    if (count < 0 || first >= length)
        return copy_range(dst, src + length, 0);
    size_t available = length - first;
    // For "abcdef" with start 3, available is 4: a count of 2 gives "cd", while 0 or 9 gives
    // "cdef".
    size_t taken = (count == 0 || size_t(count) > available) ? available : size_t(count);
    return copy_range(dst, src + first, taken);
}

int instr(const char* s, const char* find, int start)
{
    size_t length = strlen(s);
    size_t first = start < 1 ? 0 : size_t(start - 1);
    // A start just past the last byte is let through; the search then sees an empty text, where
    // only an empty find matches.
    if (first > length)
        return 0;
    const char* found = strstr(s + first, find);
    return found == nullptr ? 0 : int(found - s) + 1;
}

int repstr(char* dst, const char* src, const char* find, const char* rep, int start)
{
    size_t findLength = strlen(find);
    int position = findLength == 0 ? 0 : instr(src, find, start);
    if (position == 0)
        return 0;
    // Replacing "=" by " = " in "a=b" finds position 2, so the result is "a", " = " and "b".
    std::string result(src, size_t(position - 1));
    result += rep;
    result += src + (position - 1) + findLength;
    copy_range(dst, result.data(), result.size());
    return int(findLength);
}

char* reext(const char* path, const char* ext, char* dst)
{
    std::string result(path);
    size_t slash = result.rfind('/');
    size_t dot = result.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        result.erase(dot + 1);
    else
        result += '.';
    result += ext;
    copy_range(dst, result.data(), result.size());
    return dst;
}
