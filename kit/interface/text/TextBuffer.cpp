/*
 * Keeps UTF-8 bytes beside a sorted table of paragraph starts, and answers questions about
 * characters, paragraphs and words from the two. SetText scans for LF and builds the table anew,
 * while Insert and Remove patch it, so bytes and table have to change together. Character steps
 * rest on CharStart, which finds the boundary at or before an offset. The word methods walk from
 * there while the character class stays the same.
 */
#include <interface/text/TextBuffer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <textencoding/Utf8Sequence.h>

namespace kit {

namespace {

enum CharClass { kSpace, kLineEnd, kWord, kHiragana, kKatakana, kIdeograph, kPunctuation };

// The order of the tests matters: 0x3000 has to be taken as a space and 0x3005 as an ideograph
// before the punctuation range from 0x3000 to 0x303f claims them. What no range claims, such as
// 0xe9, counts as a word character.
int32 class_of(uint32 c)
{
    if (c == '\n')
        return kLineEnd;
    if (c == ' ' || c == '\t' || c == '\r' || c == 0x3000)
        return kSpace;
    if (c < 0x80)
        return (std::isalnum(int(c)) != 0 || c == '_') ? kWord : kPunctuation;
    if (c >= 0x3040 && c <= 0x309f)
        return kHiragana;
    if ((c >= 0x30a0 && c <= 0x30ff) || (c >= 0xff66 && c <= 0xff9f))
        return kKatakana;
    if ((c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff)
        || c == 0x3005)
        return kIdeograph;
    if ((c >= 0x3000 && c <= 0x303f) || (c >= 0xff00 && c <= 0xff0f) || (c >= 0x2000 && c <= 0x206f)
        || c == 0xfffd)
        return kPunctuation;
    return kWord;
}

// Needs a well-formed sequence of length bytes at p. The mask strips the length bits of the lead
// byte: for e3 81 82 it is 0x0f, leaving 3, and six bits from each later byte make 0x3042.
uint32 decode(const uint8* p, int32 length)
{
    if (length == 1)
        return p[0];
    uint32 value = p[0] & (0x7f >> length);
    for (int32 i = 1; i < length; i++)
        value = (value << 6) | (p[i] & 0x3f);
    return value;
}

} // namespace

TextBuffer::TextBuffer() : fStarts{0} {}

char TextBuffer::ByteAt(int32 offset) const
{
    return offset >= 0 && offset < Length() ? fText[size_t(offset)] : '\0';
}

void TextBuffer::SetText(const char* text, int32 length)
{
    fText.assign(text != nullptr ? text : "", text != nullptr ? size_t(std::max(length, 0)) : 0);
    RebuildStarts();
}

void TextBuffer::RebuildStarts()
{
    fStarts.assign(1, 0);
    const char* base = fText.data();
    const char* end = base + fText.size();
    // Stepping past the LF before the next search makes a, LF, b, LF give the starts 0, 2 and 4,
    // the last an empty paragraph.
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));)
        fStarts.push_back(int32(++p - base));
}

void TextBuffer::Insert(int32 offset, const char* text, int32 length)
{
    if (text == nullptr || length <= 0)
        return;
    offset = CharStart(offset);
    int32 paragraph = ParagraphOf(offset);
    fText.insert(size_t(offset), text, size_t(length));
    std::vector<int32> added;
    for (int32 i = 0; i < length; i++)
        if (text[i] == '\n')
            added.push_back(offset + i + 1);
    // A start equal to offset stays, as the new text joins that paragraph. Inserting x, LF, y at 1
    // into ab, LF, c turns the starts 0, 3 into 0, 3, 6: the old 3 moves to 6 and the new LF adds
    // 3.
    auto after = fStarts.begin() + paragraph + 1;
    for (auto it = after; it != fStarts.end(); ++it)
        *it += length;
    fStarts.insert(after, added.begin(), added.end());
}

void TextBuffer::Remove(int32 from, int32 to)
{
    from = CharStart(from);
    to = CharEnd(to);
    if (to <= from)
        return;
    fText.erase(size_t(from), size_t(to - from));
    // Each start after from and up to to follows an LF that was just erased, so those entries go
    // and later ones shift down. Removing 1 to 3 from ab, LF, cd drops start 3 and leaves acd as
    // one paragraph.
    auto first = std::upper_bound(fStarts.begin(), fStarts.end(), from);
    auto last = std::upper_bound(first, fStarts.end(), to);
    for (auto it = last; it != fStarts.end(); ++it)
        *it -= to - from;
    fStarts.erase(first, last);
}

int32 TextBuffer::ParagraphStart(int32 paragraph) const
{
    paragraph = std::clamp(paragraph, 0, CountParagraphs() - 1);
    return fStarts[size_t(paragraph)];
}

int32 TextBuffer::ParagraphEnd(int32 paragraph) const
{
    if (paragraph + 1 >= CountParagraphs())
        return Length();
    return fStarts[size_t(std::max(paragraph, 0)) + 1] - 1;
}

int32 TextBuffer::ParagraphOf(int32 offset) const
{
    auto it = std::upper_bound(fStarts.begin(), fStarts.end(), Clamp(offset));
    return int32(it - fStarts.begin()) - 1;
}

int32 TextBuffer::Clamp(int32 offset) const
{
    return std::clamp(offset, 0, Length());
}

int32 TextBuffer::CharStart(int32 offset) const
{
    offset = Clamp(offset);
    const uint8* bytes = reinterpret_cast<const uint8*>(fText.data());
    // A well-formed sequence that begins up to three bytes back and reaches past
    // the offset holds it; a lead byte is never inside another such sequence.
    for (int32 back = 1; back <= 3 && offset - back >= 0; back++) {
        int32 start = offset - back;
        if (utf8_sequence_length(bytes + start, size_t(Length() - start)) > back)
            return start;
    }
    return offset;
}

int32 TextBuffer::CharEnd(int32 offset) const
{
    int32 start = CharStart(offset);
    // An offset already on a boundary stays there, so Remove does not take in a character it only
    // touches.
    return start == Clamp(offset) ? start : NextChar(start);
}

int32 TextBuffer::NextChar(int32 offset) const
{
    int32 length = 0;
    offset = CharStart(offset);
    if (offset >= Length())
        return Length();
    CodePointAt(offset, &length);
    return offset + length;
}

int32 TextBuffer::PreviousChar(int32 offset) const
{
    offset = CharStart(offset);
    return offset > 0 ? CharStart(offset - 1) : 0;
}

uint32 TextBuffer::CodePointAt(int32 offset, int32* length) const
{
    *length = 0;
    if (offset < 0 || offset >= Length())
        return 0;
    const uint8* p = reinterpret_cast<const uint8*>(fText.data()) + offset;
    int sequence = utf8_sequence_length(p, size_t(Length() - offset));
    if (sequence <= 0) {
        *length = 1;
        return 0xfffd;
    }
    *length = sequence;
    return decode(p, sequence);
}

// Past the end the code point is 0, which classes as punctuation, so the word loops test the
// bounds before they compare classes.
int32 TextBuffer::CharClassAt(int32 offset) const
{
    int32 length = 0;
    return class_of(CodePointAt(offset, &length));
}

void TextBuffer::FindWord(int32 offset, int32* start, int32* end) const
{
    offset = CharStart(offset);
    // At the end of a paragraph the word is the one the offset ends.
    if (offset > 0 && (offset >= Length() || fText[size_t(offset)] == '\n'))
        offset = PreviousChar(offset);
    int32 kind = CharClassAt(offset);
    int32 from = offset, to = offset;
    if (kind == kLineEnd || offset >= Length()) {
        *start = *end = offset;
        return;
    }
    while (from > 0 && CharClassAt(PreviousChar(from)) == kind)
        from = PreviousChar(from);
    while (to < Length() && CharClassAt(to) == kind)
        to = NextChar(to);
    *start = from;
    *end = to;
}

// In "ab cd" from 2, the space is skipped to 3 and the word ends at 5. Line ends are skipped too,
// so the movement crosses paragraphs.
int32 TextBuffer::NextWordEnd(int32 offset) const
{
    offset = CharStart(offset);
    while (offset < Length() && (CharClassAt(offset) == kSpace || CharClassAt(offset) == kLineEnd))
        offset = NextChar(offset);
    if (offset >= Length())
        return Length();
    int32 kind = CharClassAt(offset);
    while (offset < Length() && CharClassAt(offset) == kind)
        offset = NextChar(offset);
    return offset;
}

int32 TextBuffer::PreviousWordStart(int32 offset) const
{
    offset = CharStart(offset);
    // Looks at the character left of a position. At 0 it would see the first character itself, so
    // the loops test for offset > 0 first.
    auto before = [&](int32 at) { return CharClassAt(PreviousChar(at)); };
    while (offset > 0 && (before(offset) == kSpace || before(offset) == kLineEnd))
        offset = PreviousChar(offset);
    if (offset == 0)
        return 0;
    int32 kind = before(offset);
    while (offset > 0 && before(offset) == kind)
        offset = PreviousChar(offset);
    return offset;
}

} // namespace kit
