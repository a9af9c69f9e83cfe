/*
 * Implements the editing and searching of BString on top of a std::string. Edits take C strings
 * through text_of, which turns null into an empty text and makes a separate copy, so an argument
 * may point into the very text being changed. Offsets are checked before the cast to size_t, since
 * a negative one would become a huge value. With an offset out of range, edits leave the text as
 * it is, searches return B_ERROR and extracts are empty.
 */
#include <support/String.h>

#include <algorithm>
#include <cstring>

namespace {

std::string text_of(const char* text, int32 maxLength)
{
    if (text == nullptr || maxLength <= 0)
        return std::string();
    // strnlen reads at most maxLength bytes, so the text needs no terminator within them: "abcdef"
    // with 3 gives "abc".
    return std::string(text, strnlen(text, size_t(maxLength)));
}

std::string text_of(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

BString::BString(const char* text) : fText(text_of(text))
{
}

BString::BString(const char* text, int32 maxLength) : fText(text_of(text, maxLength))
{
}

BString& BString::operator=(const char* text)
{
    return SetTo(text);
}

char BString::ByteAt(int32 index) const
{
    return index >= 0 && index < Length() ? fText[size_t(index)] : '\0';
}

BString& BString::SetTo(const char* text)
{
    fText = text_of(text);
    return *this;
}

BString& BString::SetTo(const char* text, int32 maxLength)
{
    fText = text_of(text, maxLength);
    return *this;
}

BString& BString::Append(const BString& text)
{
    fText += text.fText;
    return *this;
}

BString& BString::Append(const char* text)
{
    fText += text_of(text);
    return *this;
}

BString& BString::Append(const char* text, int32 maxLength)
{
    fText += text_of(text, maxLength);
    return *this;
}

BString& BString::Append(char character, int32 count)
{
    // A NUL byte is skipped, which keeps the rule that the text holds none.
    if (character != '\0' && count > 0)
        fText.append(size_t(count), character);
    return *this;
}

BString& BString::Prepend(const char* text)
{
    fText.insert(0, text_of(text));
    return *this;
}

BString& BString::Insert(const char* text, int32 position)
{
    if (position >= 0 && position <= Length())
        fText.insert(size_t(position), text_of(text));
    return *this;
}

BString& BString::Truncate(int32 newLength)
{
    // A negative length empties the text; one past the end changes nothing.
    if (newLength < Length())
        fText.resize(size_t(std::max(newLength, 0)));
    return *this;
}

BString& BString::Remove(int32 from, int32 length)
{
    // erase clips the length to what is left: removing 10 bytes from offset 4 of "abcdef" gives
    // "abcd".
    if (from >= 0 && from < Length() && length > 0)
        fText.erase(size_t(from), size_t(length));
    return *this;
}

int32 BString::FindFirst(const char* text, int32 fromOffset) const
{
    // An offset equal to the length is allowed; only an empty pattern is found there.
    if (text == nullptr || fromOffset < 0 || fromOffset > Length())
        return B_ERROR;
    size_t found = fText.find(text, size_t(fromOffset));
    return found == std::string::npos ? B_ERROR : int32(found);
}

int32 BString::FindFirst(char character, int32 fromOffset) const
{
    if (fromOffset < 0 || fromOffset > Length())
        return B_ERROR;
    size_t found = fText.find(character, size_t(fromOffset));
    return found == std::string::npos ? B_ERROR : int32(found);
}

BString& BString::ReplaceAll(const char* replace, const char* with)
{
    std::string pattern = text_of(replace);
    // An empty pattern would match without moving start forward, so the loop would not end.
    if (pattern.empty())
        return *this;
    std::string replacement = text_of(with);
    std::string result;
    size_t start = 0;
    // The search goes on behind each match in the old text, so replacements are not searched
    // again: "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t found; (found = fText.find(pattern, start)) != std::string::npos;
        start = found + pattern.size()) {
        result.append(fText, start, found - start);
        result += replacement;
    }
    result.append(fText, start);
    fText = std::move(result);
    return *this;
}

BString& BString::ToLower()
{
    for (char& c : fText) {
        // Only ASCII letters change; the bytes of multi-byte UTF-8 characters lie outside this
        // range.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return *this;
}

BString& BString::ToUpper()
{
    for (char& c : fText) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return *this;
}

std::string BString::Part(int32 offset, int32 length) const
{
    if (offset < 0 || offset >= Length() || length <= 0)
        return std::string();
    return fText.substr(size_t(offset), size_t(length));
}

char* BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
    if (into == nullptr)
        return nullptr;
    std::string part = Part(fromOffset, length);
    // The buffer needs room for the clipped part and its terminator.
    std::memcpy(into, part.c_str(), part.size() + 1);
    return into;
}

BString& BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
    into.fText = Part(fromOffset, length);
    return into;
}

int BString::ICompare(const BString& other) const
{
    BString a(*this), b(other);
    return a.ToLower().Compare(b.ToLower());
}
