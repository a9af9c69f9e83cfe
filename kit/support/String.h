#pragma once

#include <support/SupportDefs.h>

#include <string>

// A text of bytes (UTF-8 by convention) that is never null: String() of an empty
// or unset text is "". A text can hold no NUL byte; input is taken up to the
// first one.
class BString {
public:
    BString() = default;
    BString(const char* text);
    BString(const char* text, int32 maxLength);
    BString(const BString& other) = default;
    BString& operator=(const BString& other) = default;
    BString& operator=(const char* text);

    const char* String() const { return fText.c_str(); }
    int32 Length() const { return int32(fText.size()); }
    char ByteAt(int32 index) const;

    BString& SetTo(const char* text);
    BString& SetTo(const char* text, int32 maxLength);
    BString& Append(const BString& text);
    BString& Append(const char* text);
    BString& Append(const char* text, int32 maxLength);
    BString& Append(char character, int32 count);
    BString& operator+=(const BString& text) { return Append(text); }
    BString& operator+=(const char* text) { return Append(text); }
    BString& operator+=(char character) { return Append(character, 1); }
    BString& Prepend(const char* text);
    BString& Insert(const char* text, int32 position);
    // Keeps the first newLength bytes.
    BString& Truncate(int32 newLength);
    BString& Remove(int32 from, int32 length);

    // Byte offset of the first occurrence at or after fromOffset, or B_ERROR.
    int32 FindFirst(const char* text, int32 fromOffset = 0) const;
    int32 FindFirst(char character, int32 fromOffset = 0) const;
    BString& ReplaceAll(const char* replace, const char* with);
    BString& ToLower();
    BString& ToUpper();
    // Copies length bytes from offset into into, terminated; returns into.
    char* CopyInto(char* into, int32 fromOffset, int32 length) const;
    BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;

    int Compare(const BString& other) const { return fText.compare(other.fText); }
    int ICompare(const BString& other) const;
    bool operator==(const BString& other) const { return fText == other.fText; }
    bool operator!=(const BString& other) const { return fText != other.fText; }
    bool operator<(const BString& other) const { return fText < other.fText; }
    bool operator==(const char* other) const { return fText == BString(other).fText; }
    bool operator!=(const char* other) const { return !(*this == other); }

private:
    // The part [offset, offset + length) clipped to the text.
    std::string Part(int32 offset, int32 length) const;

    std::string fText;
};
