/*
 * Breaks the paragraphs of a TextBuffer into rows and converts between offsets, rows and x
 * positions. Each paragraph has a list of row breaks relative to its start, or null when it is one
 * row, and fFirstRow holds the running sum of rows. After the buffer has changed, ParagraphEdited
 * or ParagraphsReplaced brings both up to date; after a change of font, tab width or wrapping,
 * Rebuild has to do so, since the setters only drop cached measures. Positions within a row are
 * measured by Reach, which keeps checkpoints so that a very long row is not measured from its
 * start each time.
 */
#include <interface/text/TextLayout.h>

#include <algorithm>
#include <cmath>
#include <interface/display/KeyCodes.h>
#include <interface/text/TextBuffer.h>
#include <textencoding/LineBreak.h>
#include <textencoding/Utf8Sequence.h>

namespace kit {

namespace {

constexpr uint32 kReplacement = 0xfffd;
// In bytes. Longer rows get checkpoints in Reach and are cut to the part wanted in Pieces.
constexpr int32 kLongRow = 4096;
constexpr int32 kCheckpointSpacing = 16 * 1024;
// How many rows past an edit may be wrapped again before they are made to meet
// the rows that stood there.
constexpr int32 kRowsToMeet = 256;
const char kReplacementUtf8[] = "\xef\xbf\xbd";

// Control characters other than tab have no glyph of their own.
uint32 shown_code_point(uint32 c)
{
    return (c < 0x20 && c != '\t') || c == 0x7f ? kReplacement : c;
}

} // namespace

TextLayout::TextLayout(const TextBuffer& buffer) : fBuffer(buffer)
{
    // Fills the table of advances, which Advance and WrapFrom index without checking its size.
    SetFont(fFont);
}

void TextLayout::SetFont(const BFont& font)
{
    fFont = font;
    // An entry of -1 means not measured yet, since 0 is a valid width. The old widths belong to
    // the old font and have to go.
    fBmpAdvance.assign(0x10000, -1);
    ForgetCheckpoints();
    fAdvance.clear();
    font_height height;
    fFont.GetHeight(&height);
    // Ascent and row height are rounded up to whole numbers, so that rows begin at whole distances
    // from each other.
    fAscent = std::ceil(height.ascent);
    fRowHeight = std::ceil(height.ascent + height.descent + height.leading);
}

void TextLayout::SetTabWidth(float width)
{
    fTabWidth = width;
    // The x kept in a checkpoint may include tabs of the old width.
    ForgetCheckpoints();
}

void TextLayout::SetWrap(bool wrap, float width)
{
    ForgetCheckpoints();
    fWrap = wrap;
    fWidth = width;
}

// Each code point is measured once per font. Those below 0x10000 are kept in a flat table, the
// rarer ones above in a map. Control characters share the entry of the replacement character,
// which is what gets drawn for them.
float TextLayout::Advance(uint32 c) const
{
    c = shown_code_point(c);
    if (c < 0x10000 && fBmpAdvance[c] >= 0)
        return fBmpAdvance[c];
    if (c >= 0x10000) {
        auto found = fAdvance.find(c);
        if (found != fAdvance.end())
            return found->second;
    }
    std::string utf8 = utf8_of(c);
    float width = fFont.StringWidth(utf8.c_str(), int32(utf8.size()));
    if (c < 0x10000)
        fBmpAdvance[c] = width;
    else
        fAdvance.emplace(c, width);
    return width;
}

float TextLayout::AdvanceAt(int32 offset, float x, int32* length) const
{
    uint32 c = fBuffer.CodePointAt(offset, length);
    if (c != '\t')
        return Advance(c);
    // Without a usable tab width a tab is as wide as a space, which also avoids dividing by zero.
    if (fTabWidth <= 0)
        return Advance(' ');
    // A tab reaches the next multiple of the tab width, counted from the row's start. With width
    // 40, x 50 gives 2 * 40 - 50 = 30; x 40 gives a full 40, as a tab always moves on.
    return (std::floor(x / fTabWidth) + 1) * fTabWidth - x;
}

void TextLayout::Rebuild()
{
    ForgetCheckpoints();
    int32 count = fBuffer.CountParagraphs();
    fBreaks.clear();
    fBreaks.resize(size_t(count));
    // One entry more than there are paragraphs: the last is the total number of rows.
    fFirstRow.assign(size_t(count) + 1, 0);
    if (fWrap)
        for (int32 p = 0; p < count; p++)
            WrapParagraph(p);
    SumRows(0);
}

// The buffer must already hold the new text, because wrapping reads paragraph bounds from it,
// while first and count refer to the paragraphs as they were before.
void TextLayout::ParagraphsReplaced(int32 first, int32 count, int32 newCount)
{
    ForgetCheckpoints();
    first = std::clamp(first, 0, int32(fBreaks.size()));
    count = std::clamp(count, 0, int32(fBreaks.size()) - first);
    auto at = fBreaks.begin() + first;
    fBreaks.erase(at, at + count);
    // The new entries start as null, meaning one row. They are moved in because a unique_ptr
    // cannot be copied.
    std::vector<std::unique_ptr<std::vector<int32>>> added(size_t(std::max(newCount, 0)));
    fBreaks.insert(fBreaks.begin() + first, std::make_move_iterator(added.begin()),
        std::make_move_iterator(added.end()));
    fFirstRow.resize(fBreaks.size() + 1);
    if (fWrap)
        for (int32 p = first; p < first + newCount; p++)
            WrapParagraph(p);
    // The entry for first itself depends only on the paragraphs before it and is still right.
    SumRows(first);
}

// With 0, 2 and 0 breaks the entries become 0, 1, 4 and 5. The entry at from must already be
// correct.
void TextLayout::SumRows(int32 from)
{
    for (size_t p = size_t(from); p < fBreaks.size(); p++)
        fFirstRow[p + 1] = fFirstRow[p] + 1 + int32(BreaksOf(p).size());
}

void TextLayout::WrapParagraph(int32 paragraph)
{
    fBreaks[size_t(paragraph)].reset();
    const int32 start = fBuffer.ParagraphStart(paragraph), end = fBuffer.ParagraphEnd(paragraph);
    // Most paragraphs of a long text fit whole: they are measured without
    // looking for where they might break.
    if (FitsOneRow(start, end))
        return;
    // No row starts as late as end + 1, so this never tries to meet old rows and wraps to the
    // paragraph's end.
    WrapFrom(paragraph, start, end + 1, {});
    DropIfUnbroken(paragraph);
}

const std::vector<int32>& TextLayout::BreaksOf(size_t paragraph) const
{
    // One shared empty list lets callers use a reference without asking whether the paragraph has
    // breaks.
    static const std::vector<int32> kNone;
    const std::unique_ptr<std::vector<int32>>& breaks = fBreaks[paragraph];
    return breaks != nullptr ? *breaks : kNone;
}

std::vector<int32>& TextLayout::BreaksFor(size_t paragraph)
{
    std::unique_ptr<std::vector<int32>>& breaks = fBreaks[paragraph];
    if (breaks == nullptr)
        breaks = std::make_unique<std::vector<int32>>();
    return *breaks;
}

void TextLayout::DropIfUnbroken(int32 paragraph)
{
    std::unique_ptr<std::vector<int32>>& breaks = fBreaks[size_t(paragraph)];
    if (breaks != nullptr && breaks->empty())
        breaks.reset();
}

// False means only that a fit was not shown: the gap may split the paragraph, or it may hold a
// tab, a control character or a malformed byte. WrapFrom then measures it and may still find no
// break.
bool TextLayout::FitsOneRow(int32 start, int32 end) const
{
    const char* text = fBuffer.Contiguous(start, end);
    if (text == nullptr)
        return false;
    const uint8* at = reinterpret_cast<const uint8*>(text);
    const uint8* const stop = at + (end - start);
    float x = 0;
    while (at < stop) {
        const uint8 byte = *at;
        if (byte >= 0x20 && byte < 0x7f) {
            float advance = fBmpAdvance[byte];
            x += advance >= 0 ? advance : Advance(byte);
            at++;
        } else if (byte >= 0x80) {
            int length = utf8_sequence_length(at, size_t(stop - at));
            if (length <= 0)
                return false;
            const uint32 c = utf8_decode(at, length);
            // Looking in the table first spares the call for characters already measured.
            const float known = c < 0x10000 ? fBmpAdvance[c] : -1;
            x += known >= 0 ? known : Advance(c);
            at += length;
        } else {
            return false;
        }
        if (x > fWidth)
            return false;
    }
    return true;
}

// Called after the buffer has changed: from and to bound the edit in the new text, and delta is
// the change in length. With breaks 10, 20 and 30 and two bytes inserted at 25 of a paragraph
// starting at 0, from is 25, to is 27 and delta is 2. Wrapping restarts at 10, and the old break
// 30 is kept for comparison as 32.
void TextLayout::ParagraphEdited(int32 paragraph, int32 from, int32 to, int32 delta)
{
    // Unwrapped, rows are paragraphs and stay where they were: only places
    // after the edit moved.
    ForgetCheckpoints(fWrap ? -1 : from);
    if (!fWrap || size_t(paragraph) >= fBreaks.size())
        return;
    std::vector<int32>& breaks = BreaksFor(size_t(paragraph));
    const int32 start = fBuffer.ParagraphStart(paragraph);
    // The row before the edited one may now break elsewhere too: where it breaks
    // depends on the first characters of the row after it.
    size_t editedRow = size_t(std::upper_bound(breaks.begin(), breaks.end(), from - start) - breaks.begin());
    size_t restart = editedRow > 0 ? editedRow - 1 : 0;
    // The end of the edit in the old text, relative to the paragraph, as the old breaks are. Only
    // breaks from there on still stand before the same text.
    const int32 editEndBefore = to - start - delta;
    std::vector<int32> oldStarts;
    for (size_t i = restart; i < breaks.size(); i++) {
        if (breaks[i] >= editEndBefore)
            oldStarts.push_back(breaks[i] + delta);
    }
    const int32 rowStart = restart == 0 ? start : start + breaks[restart - 1];
    const size_t rowsBefore = breaks.size();
    // WrapFrom appends, so just the breaks up to its starting row may remain.
    breaks.resize(restart);
    WrapFrom(paragraph, rowStart, to, oldStarts);
    // Read before DropIfUnbroken, which may destroy the list that breaks refers to.
    const size_t rowsAfter = breaks.size();
    DropIfUnbroken(paragraph);
    // The rows after the paragraph move only when it wraps into another
    // number of rows; otherwise a key costs nothing past its own paragraph.
    if (rowsAfter != rowsBefore)
        SumRows(paragraph);
}

// Fills rows greedily from rowStart and appends a break for each row begun. The list must end with
// the break for rowStart, or be empty when that is the paragraph's start. Rows starting at settled
// or later lie past the edit and may be matched with oldStarts.
void TextLayout::WrapFrom(int32 paragraph, int32 rowStart, int32 settled,
    const std::vector<int32>& oldStarts)
{
    std::vector<int32>& breaks = BreaksFor(size_t(paragraph));
    const int32 start = fBuffer.ParagraphStart(paragraph), end = fBuffer.ParagraphEnd(paragraph);
    float x = 0;
    int32 rowsPast = 0;
    for (int32 offset = rowStart, length = 0; offset < end; offset += length) {
        // Printable ASCII measured before needs no decoding.
        uint8 byte = uint8(fBuffer.ByteAt(offset));
        float advance = byte >= 0x20 && byte < 0x7f ? fBmpAdvance[byte] : -1;
        if (advance >= 0)
            length = 1;
        else
            advance = AdvanceAt(offset, x, &length);
        // The first character of a row is taken even when it is wider than the row; otherwise no
        // row could hold it. Spaces that do not fit stay at the end of the row and may reach past
        // the width.
        if (x + advance <= fWidth || offset == rowStart)
            x += advance;
        else if (int32 ignored = 0; is_break_space(fBuffer.CodePointAt(offset, &ignored)))
            x += advance;
        else {
            // Where the row has no place to break, it is cut right before the character that did
            // not fit.
            int32 at = BreakBefore(rowStart, offset);
            rowStart = at > rowStart ? at : offset;
            breaks.push_back(rowStart - start);
            if (rowStart >= settled && MeetOldRows(&breaks, rowStart - start, oldStarts, ++rowsPast))
                return;
            x = 0;
            // The characters carried over are measured again from x 0, since the width of a tab
            // depends on where it stands. With characters of width 10, a row width of 100 and an
            // overflow at offset 10, a break at 5 carries six characters over and x becomes 60.
            for (int32 o = rowStart, l = 0; o <= offset; o += l)
                x += AdvanceAt(o, x, &l);
        }
    }
}

bool TextLayout::MeetOldRows(std::vector<int32>* breaks, int32 rowStart,
    const std::vector<int32>& oldStarts, int32 rowsPast)
{
    // From a row start on, rows depend only on the text after it.
    auto next = std::lower_bound(oldStarts.begin(), oldStarts.end(), rowStart);
    if (next != oldStarts.end() && *next == rowStart) {
        // rowStart is already the last entry of breaks, so copying begins with the old start after
        // it.
        breaks->insert(breaks->end(), next + 1, oldStarts.end());
        return true;
    }
    if (rowsPast < kRowsToMeet)
        return false;
    // Text whose rows never meet again (wide characters of one width, without
    // spaces) would be wrapped to its end on every key. The row begun here ends
    // where the old row around it ended: being the end of a row that fitted,
    // it fits. The old rows follow it.
    breaks->insert(breaks->end(), next, oldStarts.end());
    return true;
}

// Walks back one character at a time, testing each pair of neighbours, and returns the last place
// where a break is allowed. The offset itself can be the answer; rowStart means there is none.
int32 TextLayout::BreakBefore(int32 rowStart, int32 offset) const
{
    int32 length = 0;
    uint32 after = fBuffer.CodePointAt(offset, &length);
    for (int32 at = offset; at > rowStart;) {
        int32 previous = fBuffer.PreviousChar(at);
        uint32 before = fBuffer.CodePointAt(previous, &length);
        if (may_break_between(before, after))
            return at;
        after = before;
        at = previous;
    }
    return rowStart;
}

int32 TextLayout::ParagraphOfRow(int32 row) const
{
    // The last entry, the total, is left out of the search, so a row past the end gives the last
    // paragraph. With 0, 1, 4 and 5, row 3 gives paragraph 1. The table must not be empty.
    auto it = std::upper_bound(fFirstRow.begin(), fFirstRow.end() - 1, row);
    return std::max(int32(it - fFirstRow.begin()) - 1, 0);
}

int32 TextLayout::RowOf(int32 offset) const
{
    int32 paragraph = fBuffer.ParagraphOf(offset);
    // The buffer may hold more paragraphs than the layout has been told of; their offsets count as
    // being in the last row.
    if (size_t(paragraph) >= fBreaks.size())
        return std::max(CountRows() - 1, 0);
    const std::vector<int32>& breaks = BreaksOf(size_t(paragraph));
    int32 inside = offset - fBuffer.ParagraphStart(paragraph);
    // An offset equal to a break belongs to the row that begins there, not to the one that ends
    // there.
    auto it = std::upper_bound(breaks.begin(), breaks.end(), inside);
    return fFirstRow[size_t(paragraph)] + int32(it - breaks.begin());
}

int32 TextLayout::RowAtY(float y) const
{
    // Places above the text give the first row and places below it the last.
    if (fRowHeight <= 0 || y < 0)
        return 0;
    return std::min(int32(y / fRowHeight), std::max(CountRows() - 1, 0));
}

int32 TextLayout::RowStart(int32 row) const
{
    row = std::clamp(row, 0, std::max(CountRows() - 1, 0));
    int32 paragraph = ParagraphOfRow(row);
    int32 index = row - fFirstRow[size_t(paragraph)];
    int32 start = fBuffer.ParagraphStart(paragraph);
    // The first row has no entry of its own, so row index i begins at break i - 1.
    return index == 0 ? start : start + BreaksOf(size_t(paragraph))[size_t(index) - 1];
}

int32 TextLayout::RowEnd(int32 row) const
{
    row = std::clamp(row, 0, std::max(CountRows() - 1, 0));
    int32 paragraph = ParagraphOfRow(row);
    int32 index = row - fFirstRow[size_t(paragraph)];
    const std::vector<int32>& breaks = BreaksOf(size_t(paragraph));
    // A row ended by wrapping ends where the next begins, spaces included; the last row of a
    // paragraph ends before its LF.
    if (size_t(index) < breaks.size())
        return fBuffer.ParagraphStart(paragraph) + breaks[size_t(index)];
    return fBuffer.ParagraphEnd(paragraph);
}

int32 TextLayout::RowCaretEnd(int32 row) const
{
    int32 end = RowEnd(row);
    // At a wrap the end offset is also the next row's start, and RowOf would place a caret there
    // on that row. The last place that still belongs to this row is before its last character.
    bool wrapped = row + 1 < CountRows() && RowStart(row + 1) == end && fBuffer.ByteAt(end - 1) != '\n';
    return wrapped && end > RowStart(row) ? fBuffer.PreviousChar(end) : end;
}

// Returns the furthest place in the row that passes neither offset nor maxX, always at the start
// of a character or at the row's end. Rows over kLongRow bytes resume from a checkpoint: for
// one-byte characters in a row starting at 0, with checkpoints at 16384 and 32768, offset 20000 is
// reached by measuring 3616 bytes.
TextLayout::Place TextLayout::Reach(int32 row, int32 offset, float maxX) const
{
    const int32 rowStart = RowStart(row);
    const bool longRow = RowEnd(row) - rowStart > kLongRow;
    // Checkpoints belong to one row at a time, so another long row discards them. Short rows leave
    // them alone.
    if (longRow && fCheckpointRow != row) {
        fCheckpoints.clear();
        fCheckpointRow = row;
    }
    Place at{rowStart, 0};
    if (longRow) {
        // Both offset and x grow along the row.
        auto byOffset = std::upper_bound(fCheckpoints.begin(), fCheckpoints.end(), offset,
            [](int32 wanted, const Place& place) { return wanted < place.offset; });
        auto byX = std::upper_bound(fCheckpoints.begin(), fCheckpoints.end(), maxX,
            [](float wanted, const Place& place) { return wanted < place.x; });
        // The earlier of the two bounds counts, as the checkpoint must pass neither the offset nor
        // maxX.
        auto after = std::min(byOffset, byX);
        if (after != fCheckpoints.begin())
            at = *std::prev(after);
    }
    // New checkpoints are added only beyond the last one, which keeps the list sorted for the
    // searches above even when measuring resumed at an earlier one.
    int32 lastCheckpoint = longRow && !fCheckpoints.empty() ? fCheckpoints.back().offset : rowStart;
    for (int32 length = 0; at.offset < offset; at.offset += length) {
        float advance = AdvanceAt(at.offset, at.x, &length);
        if (at.x + advance > maxX)
            break;
        at.x += advance;
        if (longRow && at.offset + length >= lastCheckpoint + kCheckpointSpacing) {
            lastCheckpoint = at.offset + length;
            fCheckpoints.push_back(Place{lastCheckpoint, at.x});
        }
    }
    return at;
}

void TextLayout::ForgetCheckpoints(int32 after)
{
    // A checkpoint exactly at after stays, because its x covers only the text before it. With -1
    // none stays.
    while (!fCheckpoints.empty() && fCheckpoints.back().offset > after)
        fCheckpoints.pop_back();
    if (fCheckpoints.empty())
        fCheckpointRow = -1;
}

float TextLayout::XOf(int32 offset) const
{
    // With no limit on x, the offset alone ends the measuring.
    return Reach(RowOf(offset), offset, INFINITY).x;
}

int32 TextLayout::OffsetAtX(int32 row, float x) const
{
    int32 end = RowCaretEnd(row);
    // Every character before the place reached ends left of x, so none of
    // them is nearer to it than the ones after.
    Place start = Reach(row, end, x);
    float at = start.x;
    for (int32 o = start.offset, length = 0; o < end; o += length) {
        float advance = AdvanceAt(o, at, &length);
        // The nearer edge wins: for a character from 20 to 30, x 24 gives the place before it and
        // x 26 goes on to the next.
        if (x < at + advance / 2)
            return o;
        at += advance;
    }
    return end;
}

float TextLayout::RowWidth(int32 row) const
{
    // Spaces kept at the end of a wrapped row count, so this can exceed the wrap width.
    return Reach(row, RowEnd(row), INFINITY).x;
}

// Splits a row at its tabs into runs of text to draw, each with its offsets and its x. Tabs are
// not part of any piece; they only move the x of the next one.
std::vector<TextLayout::Piece> TextLayout::Pieces(int32 row, float left, float right) const
{
    std::vector<Piece> pieces;
    int32 end = RowEnd(row);
    // A row of usual length is taken whole, so that it is shaped as one piece
    // however little of it is drawn again.
    if (end - RowStart(row) <= kLongRow) {
        left = -INFINITY;
        right = INFINITY;
    }
    // For a row taken whole, left is minus infinity, so this stops at once and gives the row's
    // start.
    Place start = Reach(row, end, left);
    float x = start.x;
    Piece piece{start.offset, start.offset, x, {}};
    // Drops pieces that hold no text, as between two tabs in a row or at the row's start.
    auto keep = [&](float pieceEnd) {
        if (!piece.shown.empty() && pieceEnd >= left)
            pieces.push_back(piece);
    };
    for (int32 o = piece.from, length = 0; o < end && x <= right; o += length) {
        uint32 c = fBuffer.CodePointAt(o, &length);
        float advance = AdvanceAt(o, x, &length);
        if (c == '\t') {
            keep(x);
            piece = Piece{o + length, o + length, x + advance, {}};
        } else if (x + advance < left) {
            // What lies wholly left of the part wanted is passed over.
            piece = Piece{o + length, o + length, x + advance, {}};
        } else {
            // This also covers malformed bytes, so the shown text stays valid UTF-8. The offsets
            // still count the bytes in the buffer, and shown can be longer than to - from.
            if (shown_code_point(c) == kReplacement)
                piece.shown += kReplacementUtf8;
            else
                fBuffer.AppendTo(&piece.shown, o, o + length);
            piece.to = o + length;
        }
        x += advance;
    }
    // The last piece has no tab after it to finish it.
    keep(x);
    return pieces;
}

} // namespace kit
