/*
 * Keeps one section's pairs in insertion order and its comments as one text. Finding and deleting
 * act on the first matching key, while creation appends without looking for one. Comments are read
 * one by one through a cursor that moves on until it is rewound.
 */
#include "framework/IniFileSection.h"

#include <cstring>
#include <support/List.h>

const char* const kIniGlobalSectionName = "_TIniF_GlobalSec";

TIniFileSection::TIniFileSection(int n)
    : fName(new char[size_t(n) + 1]()),
      fLineLength(n)
{
}

void TIniFileSection::SetName(const char* name)
{
    ini_copy_cut(fName.get(), name, fLineLength);
    // Tests the uncut name, so the flag holds even when n is below the reserved name's 16 bytes.
    fIsGlobal = strcmp(name, kIniGlobalSectionName) == 0;
}

void TIniFileSection::AddComment(const char* text)
{
    // A comment is one line of the comment text, so it ends at its first LF.
    size_t length = strnlen(text, size_t(fLineLength));
    const char* lineFeed = static_cast<const char*>(memchr(text, '\n', length));
    if (lineFeed != nullptr)
        length = size_t(lineFeed - text);
    fComments.Append(text, int32(length));
    fComments.Append("\n", 1);
}

bool TIniFileSection::ReadComment(char* buf)
{
    if (fCommentCursor >= fComments.Length())
        return false;
    const char* begin = fComments.String() + fCommentCursor;
    const char* end = strchr(begin, '\n');
    size_t length = size_t(end - begin);
    memcpy(buf, begin, length);
    buf[length] = '\0';
    // Steps over the LF too: for "ab\ncd\n" the cursor goes 0, 3, 6, and 6 is the length, so the
    // next call returns false.
    fCommentCursor += int(length) + 1;
    return true;
}

TIniFilePair* TIniFileSection::FindPair(const char* key) const
{
    for (const auto& pair : fPairs) {
        if (ini_names_match(pair->Key(), key, fLineLength))
            return pair.get();
    }
    return nullptr;
}

TIniFilePair* TIniFileSection::CreatePair(const char* key, const char* value)
{
    auto pair = std::make_unique<TIniFilePair>(fLineLength);
    pair->SetKey(key);
    pair->SetValue(value);
    fPairs.push_back(std::move(pair));
    return fPairs.back().get();
}

bool TIniFileSection::DeletePair(const char* key)
{
    for (auto it = fPairs.begin(); it != fPairs.end(); ++it) {
        if (ini_names_match((*it)->Key(), key, fLineLength)) {
            fPairs.erase(it);
            return true;
        }
    }
    return false;
}

void TIniFileSection::EnumKeys(BList* out) const
{
    // The list receives pointers into the pairs' own buffers, which dangle once their pair is
    // deleted.
    for (const auto& pair : fPairs)
        out->AddItem(const_cast<char*>(pair->Key()));
}
