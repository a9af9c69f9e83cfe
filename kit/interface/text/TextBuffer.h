#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// The text of a text view without any view: UTF-8 bytes and the offsets where
// each paragraph (a run of text ended by LF) starts. Offsets are byte offsets.
// A character is a well-formed UTF-8 sequence, or a single byte where the bytes
// are not well-formed, so every byte belongs to exactly one character and text
// that is not valid UTF-8 is kept as it is.
class TextBuffer {
public:
    TextBuffer();

    const std::string& Text() const { return fText; }
    int32 Length() const { return int32(fText.size()); }
    char ByteAt(int32 offset) const;

    void SetText(const char* text, int32 length);
    // Offsets are clamped to the text and moved to the start of their character.
    void Insert(int32 offset, const char* text, int32 length);
    void Remove(int32 from, int32 to);

    // Paragraphs: there is always at least one; text ending in LF ends with an
    // empty one.
    int32 CountParagraphs() const { return int32(fStarts.size()); }
    int32 ParagraphStart(int32 paragraph) const;
    // Where the paragraph's text ends: at its LF, or at the end of the text.
    int32 ParagraphEnd(int32 paragraph) const;
    int32 ParagraphOf(int32 offset) const;

    // Character boundaries. CharStart moves an offset inside a character back to
    // its start, CharEnd moves it on to its end; both clamp to the text.
    int32 Clamp(int32 offset) const;
    int32 CharStart(int32 offset) const;
    int32 CharEnd(int32 offset) const;
    int32 NextChar(int32 offset) const;
    int32 PreviousChar(int32 offset) const;
    // The code point at a boundary and its length in bytes; a byte that is not
    // part of a well-formed sequence gives U+FFFD and length 1.
    uint32 CodePointAt(int32 offset, int32* length) const;

    // Words: runs of characters of one kind (letters and digits, hiragana,
    // katakana, ideographs, punctuation, spaces). FindWord gives the run around
    // an offset; NextWordEnd and PreviousWordStart skip spaces first, as word
    // movement by keys does.
    void FindWord(int32 offset, int32* start, int32* end) const;
    int32 NextWordEnd(int32 offset) const;
    int32 PreviousWordStart(int32 offset) const;

private:
    int32 CharClassAt(int32 offset) const;
    void RebuildStarts();

    std::string fText;
    std::vector<int32> fStarts;
};

} // namespace kit
