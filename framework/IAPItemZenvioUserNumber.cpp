/*
 * Takes a user number whole or as two edited halves, joins the halves and passes the result to
 * SetString, cutting by UTF-8 characters instead of bytes.
 */
#include "framework/IAPItemZenvioUserNumber.h"

#include <app/Message.h>

namespace tovali {

namespace {

// The byte offset after count characters of UTF-8 text (or its size), so that a
// cut never splits a character.
size_t offset_after_chars(const std::string& text, size_t start, size_t count)
{
    size_t at = start;
    while (at < text.size() && count > 0) {
        // Steps over the first byte of a character, then over its continuation bytes, which have
        // the bit form 10xxxxxx.
        at++;
        while (at < text.size() && (uint8(text[at]) & 0xC0) == 0x80)
            at++;
        count--;
    }
    return at;
}

} // namespace

TIAPItemZenvioUserNumber::TIAPItemZenvioUserNumber() : TIAPStringItem("ZenvioUserNumber", "")
{
}

status_t TIAPItemZenvioUserNumber::SetValue(const BMessage& notice)
{
    std::string number;
    if (notice.FindString(Name().c_str(), &number) != B_OK) {
        std::string left;
        std::string right;
        if (!find_archived_field_text(notice, 0, &left)
            || !find_archived_field_text(notice, 1, &right))
            return B_ERROR;
        number = Half(left, 0) + Half(right, 0);
    }
    return SetString(number);
}

std::string TIAPItemZenvioUserNumber::Half(const std::string& number, int half)
{
    size_t middle = offset_after_chars(number, 0, kHalfLength);
    if (half == 0)
        return number.substr(0, middle);
    // Of twelve characters this gives the sixth to the tenth; the last two belong to neither half.
    return number.substr(middle, offset_after_chars(number, middle, kHalfLength) - middle);
}

} // namespace tovali
