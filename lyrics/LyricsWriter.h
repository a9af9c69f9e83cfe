#pragma once

#include <list>
#include <string>
#include <string_view>
#include <support/SupportDefs.h>

struct TLyricsInfo;

// The bytes of a document: every line followed by the line end of crType, the
// last included, converted from UTF-8 to the encoding with the substitute byte
// for what it cannot hold. A conversion the platform refuses leaves the UTF-8
// text as it is. substitutes, when given, receives how many characters became
// the substitute byte.
std::string encode_lyrics(const std::list<std::string>& lines, int32 crType, int32 encoding,
    size_t* substitutes = nullptr);

// Writes the document to its file. The old file is replaced only once the new
// contents are completely written beside it, so a failure (reported by status)
// leaves it as it was; the file keeps its type, and a file without one is typed
// "text/plain".
status_t write_lyrics(const std::list<std::string>& lines, const TLyricsInfo& info);
// The same for the bytes encode_lyrics made of the document.
status_t write_encoded_lyrics(std::string_view bytes, const TLyricsInfo& info);
