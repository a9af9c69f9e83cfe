#pragma once

#include <string>
#include <string_view>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// The text of a text view without any view: UTF-8 bytes and the offsets where
// each paragraph (a run of text ended by LF) starts. Offsets are byte offsets.
// The bytes are kept in a gap buffer whose gap follows the place of editing,
// and the paragraph starts after that place are kept as distances from the end
// of the text, so an edit moves no more than the text between it and the one
// before: typing costs the same at the start of a long text as at its end.
// A character is a well-formed UTF-8 sequence, or a single byte where the bytes
// are not well-formed, so every byte belongs to exactly one character and text
// that is not valid UTF-8 is kept as it is.
class TextBuffer {
public:
    TextBuffer();

    // The whole text, followed by a NUL; valid until the next edit. Closing the
    // gap for it costs a move of the text after the last edit.
    std::string_view Text() const;
    int32 Length() const { return int32(fData.size() - Gap()); }
    char ByteAt(int32 offset) const;
    // The bytes from from to to where they lie together, without closing the
    // gap; null where the gap falls between them.
    const char* Contiguous(int32 from, int32 to) const;
    // The bytes from from to to, clamped to the text.
    std::string Substring(int32 from, int32 to) const;
    void AppendTo(std::string* out, int32 from, int32 to) const;

    void SetText(const char* text, int32 length);
    // Takes bytes as the whole text without copying it: the first length of
    // them are the text, those after it the room for editing.
    void Adopt(std::vector<char>&& bytes, int32 length);
    // Offsets are clamped to the text and moved to the start of their character.
    void Insert(int32 offset, const char* text, int32 length);
    void Remove(int32 from, int32 to);

    // Paragraphs: there is always at least one; text ending in LF ends with an
    // empty one.
    int32 CountParagraphs() const { return int32(fHeadStarts.size() + fTailStarts.size()); }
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
    size_t Gap() const { return fGapEnd - fGapStart; }
    uint8 At(int32 offset) const
    {
        size_t at = size_t(offset);
        return uint8(fData[at < fGapStart ? at : at + Gap()]);
    }
    // Moves the gap to offset, growing it to hold at least room bytes.
    void MoveGap(size_t offset, size_t room = 0) const;
    // Up to four bytes from offset into bytes; the number copied.
    int32 Peek(int32 offset, uint8 bytes[4]) const;
    int32 SequenceLength(int32 offset) const;
    int32 CharClassAt(int32 offset) const;
    void RebuildStarts();
    // Moves paragraph starts between the two lists so that the first list
    // holds exactly count of them.
    void SplitStartsAt(size_t count);
    int32 TailStart(size_t index) const;

    // Text() closes the gap without changing the text, hence mutable.
    mutable std::vector<char> fData;
    mutable size_t fGapStart = 0;
    mutable size_t fGapEnd = 0;
    // Paragraph starts before the place of the last edit, as offsets, and
    // after it, as distances from the end of the text, the nearest last.
    std::vector<int32> fHeadStarts;
    std::vector<int32> fTailStarts;
};

} // namespace kit
