/*
 * Keeps UTF-8 text in one vector with a movable gap and answers questions about its paragraphs,
 * characters and words. Insert and Remove snap their offsets to character boundaries, split the
 * paragraph starts at the edit, then move the gap there and shift one of its edges. The split
 * comes before the change because it turns offsets into distances using the length the text still
 * has. Offsets given by callers do not count the gap, so reads go through At or treat the parts on
 * either side of it separately. The word methods build on the character methods, which rest on
 * CodePointAt and CharStart.
 */
#include <interface/text/TextBuffer.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <textencoding/Utf8Sequence.h>

namespace kit {

namespace {

constexpr size_t kMinGap = 4096;
constexpr size_t kMaxGrowth = size_t(1) << 20;

enum CharClass { kSpace, kLineEnd, kWord, kHiragana, kKatakana, kIdeograph, kPunctuation };

// The order of the tests matters: U+3000 is a space and U+3005 an ideograph, though both also lie
// in the punctuation range tested later. U+FFFD, which CodePointAt gives for a malformed byte, is
// punctuation, so such bytes do not join a word of letters.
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

} // namespace

TextBuffer::TextBuffer() : fData(kMinGap, '\0'), fGapEnd(kMinGap), fHeadStarts{0} {}

std::string_view TextBuffer::Text() const
{
    // Once the gap ends the text and holds the NUL, reading the text writes
    // nothing, as readers on other threads (an alert's text) expect.
    if (Gap() == 0 || fGapStart != size_t(Length()) || fData[fGapStart] != '\0') {
        // The room of 1 is for the NUL, which lies in the gap and is not counted by Length().
        MoveGap(size_t(Length()), 1);
        fData[fGapStart] = '\0';
    }
    return std::string_view(fData.data(), fGapStart);
}

const char* TextBuffer::Contiguous(int32 from, int32 to) const
{
    if (from < 0 || to < from || to > Length())
        return nullptr;
    if (size_t(to) <= fGapStart)
        return fData.data() + from;
    if (size_t(from) >= fGapStart)
        return fData.data() + size_t(from) + Gap();
    return nullptr;
}

char TextBuffer::ByteAt(int32 offset) const
{
    return offset >= 0 && offset < Length() ? char(At(offset)) : '\0';
}

std::string TextBuffer::Substring(int32 from, int32 to) const
{
    std::string out;
    AppendTo(&out, from, to);
    return out;
}

void TextBuffer::AppendTo(std::string* out, int32 from, int32 to) const
{
    // A range whose end lies before its start becomes empty. With the gap at 4, the range 2 to 7
    // takes 2 bytes from before the gap and 3 from after it.
    size_t begin = size_t(Clamp(from)), end = size_t(std::max(Clamp(to), Clamp(from)));
    const char* data = fData.data();
    if (begin < fGapStart)
        out->append(data + begin, std::min(end, fGapStart) - begin);
    if (end > fGapStart)
        out->append(data + std::max(begin, fGapStart) + Gap(), end - std::max(begin, fGapStart));
}

void TextBuffer::MoveGap(size_t offset, size_t room) const
{
    if (offset == fGapStart && Gap() >= room)
        return;
    if (Gap() < room) {
        size_t length = fData.size() - Gap();
        // Room for a good deal of typing, without holding much more than the text.
        size_t gap = std::max(room, std::min(length / 4, kMaxGrowth) + kMinGap);
        // The gap grows where it stands and is moved afterwards. For 40000 bytes of text and a
        // small room it becomes 10000 + 4096 = 14096 bytes.
        std::vector<char> grown(length + gap);
        std::memcpy(grown.data(), fData.data(), fGapStart);
        std::memcpy(grown.data() + fGapStart + gap, fData.data() + fGapEnd, fData.size() - fGapEnd);
        fData.swap(grown);
        fGapEnd = fGapStart + gap;
    }
    // Only the bytes between the old and the new place change sides. Source and target may
    // overlap, hence memmove.
    char* data = fData.data();
    if (offset < fGapStart)
        std::memmove(data + fGapEnd - (fGapStart - offset), data + offset, fGapStart - offset);
    else if (offset > fGapStart)
        std::memmove(data + fGapStart, data + fGapEnd, offset - fGapStart);
    // Gap() reads both edges, so the end is set while fGapStart still holds the old place.
    fGapEnd = offset + Gap();
    fGapStart = offset;
}

int32 TextBuffer::Peek(int32 offset, uint8 bytes[4]) const
{
    // At or past the end the count is 0; the offset itself must not be negative, as At does not
    // check it.
    int32 count = std::clamp(Length() - offset, 0, 4);
    for (int32 i = 0; i < count; i++)
        bytes[i] = At(offset + i);
    return count;
}

int32 TextBuffer::SequenceLength(int32 offset) const
{
    uint8 bytes[4];
    int32 count = Peek(offset, bytes);
    return count > 0 ? utf8_sequence_length(bytes, size_t(count)) : 0;
}

void TextBuffer::SetText(const char* text, int32 length)
{
    // A null text or a negative length gives an empty text.
    size_t size = text != nullptr ? size_t(std::max(length, 0)) : 0;
    fData.assign(size + kMinGap, '\0');
    if (size > 0)
        std::memcpy(fData.data(), text, size);
    fGapStart = size;
    fGapEnd = fData.size();
    RebuildStarts();
}

void TextBuffer::Adopt(std::vector<char>&& bytes, int32 length)
{
    // Where the vector has no byte to spare after the text, the call of Text() in RebuildStarts
    // grows it to hold the NUL.
    size_t size = std::min(size_t(std::max(length, 0)), bytes.size());
    fData = std::move(bytes);
    fGapStart = size;
    fGapEnd = fData.size();
    RebuildStarts();
}

void TextBuffer::RebuildStarts()
{
    // Text() moves the gap to the end, so the bytes lie in one run that memchr can scan.
    std::string_view text = Text();
    fHeadStarts.clear();
    // Room for the starts of lines of a usual length, which costs no memory
    // that is not used; shorter lines grow it.
    fHeadStarts.reserve(text.size() / 32 + 1);
    fHeadStarts.push_back(0);
    fTailStarts.clear();
    const char* base = text.data();
    const char* end = base + text.size();
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))));)
        fHeadStarts.push_back(int32(++p - base));
}

// With length 10 and starts 0, 3 and 7, a count of 1 leaves 0 in the head list and puts the
// distances 3 and 7 in the tail list, whose last entry is the start nearest the split. Both loops
// convert with the current length, so this must run before an edit changes it.
void TextBuffer::SplitStartsAt(size_t count)
{
    int32 length = Length();
    while (fHeadStarts.size() > count) {
        fTailStarts.push_back(length - fHeadStarts.back());
        fHeadStarts.pop_back();
    }
    while (fHeadStarts.size() < count && !fTailStarts.empty()) {
        fHeadStarts.push_back(length - fTailStarts.back());
        fTailStarts.pop_back();
    }
}

int32 TextBuffer::TailStart(size_t index) const
{
    return Length() - fTailStarts[fTailStarts.size() - 1 - index];
}

void TextBuffer::Insert(int32 offset, const char* text, int32 length)
{
    if (text == nullptr || length <= 0)
        return;
    offset = CharStart(offset);
    // The head list keeps the starts up to and including the offset. New starts can then be
    // appended in order, and the tail needs no change: its distances from the end stay true as the
    // text grows.
    SplitStartsAt(size_t(ParagraphOf(offset)) + 1);
    // One byte more than the text needs stays free, so that Text() has a place for its NUL.
    MoveGap(size_t(offset), size_t(length) + 1);
    std::memcpy(fData.data() + fGapStart, text, size_t(length));
    fGapStart += size_t(length);
    for (int32 i = 0; i < length; i++)
        if (text[i] == '\n')
            fHeadStarts.push_back(offset + i + 1);
}

void TextBuffer::Remove(int32 from, int32 to)
{
    // A character only partly inside the range is removed whole.
    from = CharStart(from);
    to = CharEnd(to);
    if (to <= from)
        return;
    // The start of the paragraph holding from stays in the head list. A start equal to to is
    // dropped below, because the LF before it is among the removed bytes.
    SplitStartsAt(size_t(ParagraphOf(from)) + 1);
    // The paragraphs that began inside the removed bytes end with them.
    while (!fTailStarts.empty() && TailStart(0) <= to)
        fTailStarts.pop_back();
    // The removed bytes now directly follow the gap, and widening it over them takes them out of
    // the text.
    MoveGap(size_t(from));
    fGapEnd += size_t(to - from);
}

int32 TextBuffer::ParagraphStart(int32 paragraph) const
{
    size_t index = size_t(std::clamp(paragraph, 0, CountParagraphs() - 1));
    return index < fHeadStarts.size() ? fHeadStarts[index] : TailStart(index - fHeadStarts.size());
}

int32 TextBuffer::ParagraphEnd(int32 paragraph) const
{
    if (paragraph + 1 >= CountParagraphs())
        return Length();
    // One less than the next start is the offset of this paragraph's LF.
    return ParagraphStart(std::max(paragraph, 0) + 1) - 1;
}

int32 TextBuffer::ParagraphOf(int32 offset) const
{
    offset = Clamp(offset);
    // An offset on an LF belongs to the paragraph it ends, the offset after it to the next. With
    // length 10, head 0 and tail distances 3 and 7, offset 5 looks for distances of at least 5,
    // finds one, and gives paragraph 1.
    if (fTailStarts.empty() || offset < TailStart(0)) {
        auto it = std::upper_bound(fHeadStarts.begin(), fHeadStarts.end(), offset);
        return int32(it - fHeadStarts.begin()) - 1;
    }
    // Tail starts at or before the offset are those at least this far from the end.
    auto first = std::lower_bound(fTailStarts.begin(), fTailStarts.end(), Length() - offset);
    return int32(fHeadStarts.size() + size_t(fTailStarts.end() - first)) - 1;
}

int32 TextBuffer::Clamp(int32 offset) const
{
    return std::clamp(offset, 0, Length());
}

int32 TextBuffer::CharStart(int32 offset) const
{
    offset = Clamp(offset);
    // A well-formed sequence that begins up to three bytes back and reaches past
    // the offset holds it; a lead byte is never inside another such sequence.
    for (int32 back = 1; back <= 3 && offset - back >= 0; back++) {
        // For a two-byte character at 4, offset 5 finds length 2 > 1 and goes back to 4, while
        // offset 6 finds 2 > 2 false and stays.
        int32 start = offset - back;
        if (SequenceLength(start) > back)
            return start;
    }
    return offset;
}

int32 TextBuffer::CharEnd(int32 offset) const
{
    int32 start = CharStart(offset);
    return start == Clamp(offset) ? start : NextChar(start);
}

int32 TextBuffer::NextChar(int32 offset) const
{
    int32 length = 0;
    offset = CharStart(offset);
    if (offset >= Length())
        return Length();
    // The length is at least 1 here, even for a malformed byte, so loops built on NextChar
    // advance.
    CodePointAt(offset, &length);
    return offset + length;
}

int32 TextBuffer::PreviousChar(int32 offset) const
{
    offset = CharStart(offset);
    // The byte before a boundary is the last of the previous character, from which CharStart finds
    // its beginning.
    return offset > 0 ? CharStart(offset - 1) : 0;
}

uint32 TextBuffer::CodePointAt(int32 offset, int32* length) const
{
    *length = 0;
    // Outside the text the length stays 0, so a loop that steps by it has to check the end itself.
    if (offset < 0 || offset >= Length())
        return 0;
    uint8 bytes[4];
    int32 count = Peek(offset, bytes);
    int sequence = utf8_sequence_length(bytes, size_t(count));
    if (sequence <= 0) {
        *length = 1;
        return 0xfffd;
    }
    *length = sequence;
    return utf8_decode(bytes, sequence);
}

int32 TextBuffer::CharClassAt(int32 offset) const
{
    int32 length = 0;
    return class_of(CodePointAt(offset, &length));
}

// In "foo bar", offset 3 gives the space alone, 3 to 4, and offset 7 gives "bar", 4 to 7.
void TextBuffer::FindWord(int32 offset, int32* start, int32* end) const
{
    offset = CharStart(offset);
    // At the end of a paragraph the word is the one the offset ends.
    if (offset > 0 && (offset >= Length() || At(offset) == '\n'))
        offset = PreviousChar(offset);
    int32 kind = CharClassAt(offset);
    int32 from = offset, to = offset;
    if (kind == kLineEnd || offset >= Length()) {
        *start = *end = offset;
        return;
    }
    while (from > 0 && CharClassAt(PreviousChar(from)) == kind)
        from = PreviousChar(from);
    // The end is tested first because past it the code point 0 would count as punctuation.
    while (to < Length() && CharClassAt(to) == kind)
        to = NextChar(to);
    *start = from;
    *end = to;
}

// From offset 2 of "ab  cd" the two spaces are skipped and the result is 6.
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
    // At offset 0 this would look at the first character itself, so the loops test offset > 0
    // before calling it.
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
