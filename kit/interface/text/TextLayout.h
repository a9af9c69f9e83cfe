#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <interface/Font.h>
#include <support/SupportDefs.h>

namespace kit {

class TextBuffer;

// Where the paragraphs of a text buffer break into rows, in one font, and where
// each character sits along its row. Widths come from a per-character advance
// cache, so wrapping a long text needs no text layout per row; only the rows
// that show are ever shaped for drawing. Rows are numbered from 0 across the
// whole text; y is measured from the top of the text.
class TextLayout {
public:
    // A piece of one row between tabs, as it is drawn: bytes that are not
    // well-formed UTF-8 show as U+FFFD.
    struct Piece {
        int32 from;
        int32 to;
        float x;
        std::string shown;
    };

    explicit TextLayout(const TextBuffer& buffer);

    void SetFont(const BFont& font);
    const BFont& Font() const { return fFont; }
    void SetTabWidth(float width);
    float TabWidth() const { return fTabWidth; }
    // With wrapping on, rows break to fit width; off, each paragraph is one row.
    void SetWrap(bool wrap, float width);
    bool Wraps() const { return fWrap; }

    // Lays out the whole text again.
    void Rebuild();
    // The paragraphs from first on, count of them before an edit, now stand as
    // newCount paragraphs.
    void ParagraphsReplaced(int32 first, int32 count, int32 newCount);
    // An edit inside one paragraph that left it one paragraph: the text between
    // from and to (offsets in the text as it now is) replaced text that was
    // delta bytes shorter. Only the rows from the one before the edit on are
    // wrapped again, until they meet the rows they had before.
    void ParagraphEdited(int32 paragraph, int32 from, int32 to, int32 delta);

    float RowHeight() const { return fRowHeight; }
    float Ascent() const { return fAscent; }
    int32 CountRows() const { return fFirstRow.back(); }
    // The row of an offset; an offset where a row breaks belongs to the row it starts.
    int32 RowOf(int32 offset) const;
    int32 RowAtY(float y) const;
    int32 RowStart(int32 row) const;
    // Where the row's text ends: before its LF, or where the next row starts.
    int32 RowEnd(int32 row) const;
    // The last place on the row a caret can stand: a wrapped row's caret stops
    // before the character it breaks after.
    int32 RowCaretEnd(int32 row) const;

    float XOf(int32 offset) const;
    // The character boundary on the row nearest to x.
    int32 OffsetAtX(int32 row, float x) const;
    float RowWidth(int32 row) const;
    // The pieces of the row that reach into left to right (x from the row's
    // start); a long row is read only as far as right.
    std::vector<Piece> Pieces(int32 row, float left, float right) const;

private:
    // A place on a row whose x is known.
    struct Place {
        int32 offset = 0;
        float x = 0;
    };

    // The place on the row nearest before offset whose x is at most maxX: it
    // stands at offset, or before the first character that would pass maxX.
    // Measuring goes on from the nearest checkpoint of a long row, and leaves
    // checkpoints behind as it goes.
    Place Reach(int32 row, int32 offset, float maxX) const;
    // Forgets the checkpoints after offset, or all of them.
    void ForgetCheckpoints(int32 after = -1);

    float Advance(uint32 codePoint) const;
    float AdvanceAt(int32 offset, float x, int32* length) const;
    void WrapParagraph(int32 paragraph);
    const std::vector<int32>& BreaksOf(size_t paragraph) const;
    std::vector<int32>& BreaksFor(size_t paragraph);
    void DropIfUnbroken(int32 paragraph);
    // Whether the text from start to end fits the width on one row, measured
    // straight over its bytes; false also where that cannot be told so (the
    // bytes lie apart, or hold a tab, a control character or no UTF-8).
    bool FitsOneRow(int32 start, int32 end) const;
    // Wraps the paragraph's rows from the row that starts at rowStart (an offset
    // in the text) on. Once a row would start at or after settled where a row
    // started before, the rows from there on are the old ones, which
    // oldStarts (offsets from the paragraph's start, as they now are) holds.
    void WrapFrom(int32 paragraph, int32 rowStart, int32 settled, const std::vector<int32>& oldStarts);
    // Adds the old rows once the new row at rowStart (from the paragraph's
    // start) meets them; true when it did.
    static bool MeetOldRows(std::vector<int32>* breaks, int32 rowStart,
        const std::vector<int32>& oldStarts, int32 rowsPast);
    // The latest place after rowStart and up to offset where a row may begin;
    // rowStart when there is none.
    int32 BreakBefore(int32 rowStart, int32 offset) const;
    void SumRows(int32 from);
    int32 ParagraphOfRow(int32 row) const;

    const TextBuffer& fBuffer;
    BFont fFont;
    float fTabWidth = 28;
    bool fWrap = true;
    float fWidth = 0;
    float fRowHeight = 0;
    float fAscent = 0;
    // Per paragraph, the offsets (from its start) where its second and later
    // rows begin, or none for a paragraph of one row, as most of a long text
    // are; a deque, so that paragraphs come and go at either end of a long
    // text without moving the others.
    std::deque<std::unique_ptr<std::vector<int32>>> fBreaks;
    // Per paragraph, the number of its first row; one more entry holds the row count.
    std::vector<int32> fFirstRow{0, 1};
    // Advances measured so far: the basic plane in a table, the rest by code point.
    mutable std::vector<float> fBmpAdvance;
    mutable std::unordered_map<uint32, float> fAdvance;
    // Places every few thousand bytes along the long row measured last.
    mutable int32 fCheckpointRow = -1;
    mutable std::vector<Place> fCheckpoints;
};

} // namespace kit
