/*
 * Checks how a TextLayout breaks the text of a TextBuffer into rows, measures positions on them
 * and cuts them into pieces to draw. A small helper builds a buffer and its layout together. Tests
 * that edit change the buffer first and then report the changed paragraphs or byte range to the
 * layout, which updates its rows from that report. The outcome is then compared with a second
 * layout built from the edited text, so the partial update is judged against a full one. Offsets
 * count UTF-8 bytes, and wrap widths are mostly measured with be_plain_font so that they follow
 * the font.
 */
#include <gtest/gtest.h>

#include <string>
#include <interface/text/TextBuffer.h>
#include <interface/text/TextLayout.h>

using kit::TextBuffer;
using kit::TextLayout;

namespace {

// Holds a buffer and a layout over it. Members are constructed in declaration order, so buffer has
// to stay above layout, whose initializer uses it.
struct Laid {
    TextBuffer buffer;
    TextLayout layout{buffer};

    Laid(const std::string& text, bool wrap, float width)
    {
        buffer.SetText(text.data(), int32(text.size()));
        // Tab width and wrapping are set before Rebuild so that the first rows are computed with
        // them. Tab stops lie 40 apart, which the tab test relies on.
        layout.SetTabWidth(40);
        layout.SetWrap(wrap, width);
        layout.Rebuild();
    }

    // Cuts the row's bytes out of the buffer, including a trailing space that belongs to the row.
    std::string Row(int32 row) const
    {
        int32 start = layout.RowStart(row);
        return buffer.Substring(start, layout.RowEnd(row));
    }
};

} // namespace

TEST(TextLayout, RowsBreakAtSpacesAndBetweenWideCharactersButNotBeforeClosers)
{
    float em = be_plain_font->StringWidth("歌");
    // The width fits the first two words and the space after them exactly, so "gamma" has to go to
    // a second row.
    Laid latin("alpha beta gamma", true, be_plain_font->StringWidth("alpha beta "));
    EXPECT_EQ(latin.layout.CountRows(), 2);
    EXPECT_EQ(latin.Row(0), "alpha beta ") << "the space stays at the end of the row";
    EXPECT_EQ(latin.Row(1), "gamma");

    // Four characters fit in 4.5 em, so あいうえ would fill the row and leave 。 to start the next. The
    // break moves back one character, which gives rows of three and four characters.
    Laid japanese("あいうえ。かき", true, em * 4.5f);
    ASSERT_EQ(japanese.layout.CountRows(), 2);
    EXPECT_EQ(japanese.Row(0), "あいう") << "。 does not begin a row, so え goes with it";
    EXPECT_EQ(japanese.Row(1), "え。かき");

    Laid unbroken("abcdefghijklmnop", true, be_plain_font->StringWidth("abcde"));
    EXPECT_GT(unbroken.layout.CountRows(), 2) << "a word wider than the row breaks anywhere";
    // In a row broken inside a word, RowEnd is also the start of the next row, so the last caret
    // position on the row is one byte earlier.
    EXPECT_EQ(unbroken.layout.RowCaretEnd(0), unbroken.layout.RowEnd(0) - 1);

    // The width of 10 is far too small for this text, which shows that it has no effect while
    // wrapping is off.
    Laid off("alpha beta gamma\nnext", false, 10);
    EXPECT_EQ(off.layout.CountRows(), 2) << "without wrapping, one row per paragraph";
}

TEST(TextLayout, EditsRewrapOnlyWhatChangedAndKeepRowsInStep)
{
    std::string text;
    for (int32 i = 0; i < 20; i++)
        text += "short\n";
    Laid laid(text, true, be_plain_font->StringWidth("short sh"));
    // Twenty line ends make 21 paragraphs, the last of them empty, and each takes one row.
    EXPECT_EQ(laid.layout.CountRows(), 21);

    // Paragraph 5 grows past the width and gains a line end in the middle.
    std::string added = " longer words\nmore";
    // Paragraph 5 starts at 5 * 6 = 30 and its text ends at 35, before the line end, so the
    // insertion extends "short" itself.
    int32 at = laid.buffer.ParagraphEnd(5);
    laid.buffer.Insert(at, added.data(), int32(added.size()));
    // Starting at paragraph 5, one old paragraph has become two. The call comes after the buffer
    // edit because the new rows are made from the new text.
    laid.layout.ParagraphsReplaced(5, 1, 2);

    Laid fresh(std::string(laid.buffer.Text()), true, be_plain_font->StringWidth("short sh"));
    ASSERT_EQ(laid.layout.CountRows(), fresh.layout.CountRows());
    // Rows before, inside and after the edit are compared, so a wrong shift of the later rows'
    // offsets shows up too.
    for (int32 row = 0; row < fresh.layout.CountRows(); row++) {
        EXPECT_EQ(laid.layout.RowStart(row), fresh.layout.RowStart(row)) << row;
        EXPECT_EQ(laid.layout.RowEnd(row), fresh.layout.RowEnd(row)) << row;
    }
    EXPECT_EQ(laid.layout.RowOf(at + 1), laid.layout.RowOf(at) + 1)
        << "the space stays on its row and the word after it starts the next";
    EXPECT_EQ(laid.layout.RowOf(laid.layout.RowStart(7)), 7);

    // Removes paragraphs 0 to 4 and the first 7 bytes of paragraph 5. What is left of it becomes
    // paragraph 0, so six old paragraphs are replaced by one.
    laid.buffer.Remove(0, at + 2);
    laid.layout.ParagraphsReplaced(0, 6, 1);
    Laid after(std::string(laid.buffer.Text()), true, be_plain_font->StringWidth("short sh"));
    EXPECT_EQ(laid.layout.CountRows(), after.layout.CountRows());
}

TEST(TextLayout, PiecesShowTabsAsStopsAndBadBytesAsReplacementMarks)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and "c" is
    // one. The bytes are a, tab, b, 0xff, c and 0x01, at offsets 0 to 5.
    Laid laid("a\tb\xff" "c\x01", false, 0);
    auto pieces = laid.layout.Pieces(0, 0, 1000);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].shown, "a");
    EXPECT_EQ(pieces[1].x, 40) << "the tab reaches the next stop";
    // Offsets from and to count source bytes, while shown holds text to draw. Here four source
    // bytes become eight, as each of the two bad ones turns into a three-byte mark.
    EXPECT_EQ(pieces[1].shown, "b\xef\xbf\xbd" "c\xef\xbf\xbd");
    EXPECT_EQ(pieces[1].from, 2);
    EXPECT_EQ(pieces[1].to, 6);

    EXPECT_EQ(laid.layout.XOf(2), 40);
    // One unit past the left edge of "b" still gives the offset before it. The next two checks
    // show that positions outside the row clamp to its end and its start.
    EXPECT_EQ(laid.layout.OffsetAtX(0, 41), 2);
    EXPECT_EQ(laid.layout.OffsetAtX(0, 1000), 6);
    EXPECT_EQ(laid.layout.OffsetAtX(0, -5), 0);
    float mark = be_plain_font->StringWidth("\xef\xbf\xbd");
    EXPECT_FLOAT_EQ(laid.layout.XOf(4) - laid.layout.XOf(3), mark);
}

namespace {

// Rows of a layout as the offsets where they start.
std::vector<int32> row_starts(const TextLayout& layout)
{
    std::vector<int32> starts;
    for (int32 row = 0; row < layout.CountRows(); row++)
        starts.push_back(layout.RowStart(row));
    return starts;
}

} // namespace

// An edit inside one long paragraph wraps only the rows near it again, and the
// rows come out as a layout of the whole new text would have them.
TEST(TextLayout, AnEditInsideALongParagraphGivesTheRowsOfAFreshLayout)
{
    std::string paragraph;
    const char* words[] = {"a ", "word ", "longerword ", "夜空を", "かける。", "「歌」", "x"};
    // i * 7 vanishes modulo 7, so the index is (i / 5) % 7: every word comes five times running
    // and the whole pattern repeats after 35 words.
    for (int32 i = 0; i < 600; i++)
        paragraph += words[(i * 7 + i / 5) % 7];
    const std::string text = "before\n" + paragraph + "\nafter";
    const float width = be_plain_font->StringWidth("word longerword a");
    // "before\n" takes 7 bytes, so the long text starts at offset 7 and is paragraph 1, the index
    // given to ParagraphEdited below.
    const int32 start = 7, end = start + int32(paragraph.size());
    // Where rows begin before any edit: taking most of a row's first word away
    // lets what is left of it go up to the row before.
    const Laid before(text, true, width);
    struct Edit {
        const char* name;
        int32 at;
        int32 removed;
        std::string inserted;
    };
    const Edit edits[] = {
        {"insert at the paragraph's start", start, 0, "prefix "},
        {"insert in the middle", start + 1203, 0, "x"},
        {"insert a word wider than a row", start + 2001, 0, std::string(80, 'w')},
        {"insert a space that lets the row before break sooner", start + 402, 0, " "},
        {"remove within a row", start + 900, 3, ""},
        {"remove across many rows", start + 100, 1500, ""},
        {"replace by wide text", start + 1500, 10, "歌歌歌歌歌歌"},
        {"insert at the paragraph's end", end, 0, " tail"},
        {"remove the start of a row", before.layout.RowStart(12), 9, ""},
        {"remove the start of another row", before.layout.RowStart(31), 9, ""},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Laid laid(text, true, width);
        ASSERT_GT(laid.layout.CountRows(), 50);
        // The offsets in the table are plain byte counts and may fall inside a three-byte
        // character, so both ends are moved to character boundaries before the edit.
        int32 at = laid.buffer.CharStart(edit.at);
        int32 to = laid.buffer.CharEnd(at + edit.removed);
        if (to > at) {
            laid.buffer.Remove(at, to);
            // The arguments are the paragraph, the changed range as it lies in the new text, and
            // the change in length. After a removal that range is empty and the change is
            // negative. A replacement is reported as two edits, so the layout matches the buffer
            // before the insertion begins.
            laid.layout.ParagraphEdited(1, at, at, at - to);
        }
        laid.buffer.Insert(at, edit.inserted.data(), int32(edit.inserted.size()));
        laid.layout.ParagraphEdited(1, at, at + int32(edit.inserted.size()), int32(edit.inserted.size()));

        Laid fresh(std::string(laid.buffer.Text()), true, width);
        EXPECT_EQ(row_starts(laid.layout), row_starts(fresh.layout));
        // The end of the buffer lies in the paragraph "after", so this checks that rows behind the
        // edited paragraph moved along with it.
        EXPECT_EQ(laid.layout.RowOf(laid.buffer.Length()), fresh.layout.CountRows() - 1);
    }
}

// Of a row far wider than the view, only the part asked for is read and shown.
TEST(TextLayout, PiecesOfALongRowHoldOnlyThePartAskedFor)
{
    Laid laid(std::string(200000, 'm'), false, 0);
    const float em = be_plain_font->StringWidth("m");
    // The left edge falls in the middle of character 150000, so the piece should start with that
    // character, half of it showing.
    const float left = em * 150000.5f, right = left + 300;
    std::vector<TextLayout::Piece> pieces = laid.layout.Pieces(0, left, right);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_LE(pieces[0].x, left);
    EXPECT_GT(pieces[0].x + em, left) << "the piece begins with the first character that shows";
    EXPECT_FLOAT_EQ(pieces[0].x, laid.layout.XOf(pieces[0].from));
    EXPECT_GT(pieces[0].x + em * float(pieces[0].shown.size()), right);
    // If "m" were 10 wide, 300 units would hold 30 characters. The bound of 33 leaves room for the
    // partly visible ones at both edges.
    EXPECT_LT(pieces[0].shown.size(), size_t(300 / em) + 3);
}

// Wide characters of one width with no spaces never break where they did
// before an edit: the rows near the edit are wrapped again as a fresh layout
// would, and far on they meet the old rows through one shorter row.
TEST(TextLayout, RowsThatNeverMeetAgainAreJoinedByOneShorterRow)
{
    std::string paragraph;
    for (int32 i = 0; i < 20000; i++)
        paragraph += "歌";
    const float width = be_plain_font->StringWidth("歌") * 10.5f;
    Laid laid(paragraph, true, width);
    // Rows hold ten characters, or 30 bytes, so byte 3000 is the start of row 100. After the
    // insertion a fresh layout starts rows at multiples of 30, while the old rows now start at 30
    // * n + 3, and the two never coincide.
    const int32 at = 3 * 1000;
    laid.buffer.Insert(at, "歌", 3);
    laid.layout.ParagraphEdited(0, at, at + 3, 3);

    Laid fresh(std::string(laid.buffer.Text()), true, width);
    const int32 rows = laid.layout.CountRows();
    EXPECT_GE(rows, fresh.layout.CountRows());
    EXPECT_LE(rows, fresh.layout.CountRows() + 1);
    // The edit is at row 100, so this asks for at least 200 rows after it to be wrapped as in a
    // fresh layout before the old rows are taken up again.
    for (int32 row = 0; row < 300; row++)
        EXPECT_EQ(laid.layout.RowStart(row), fresh.layout.RowStart(row)) << row;
    int32 shorter = 0;
    for (int32 row = 0; row < rows; row++) {
        EXPECT_LE(laid.layout.RowWidth(row), width) << row;
        // A full row is 30 bytes. The last row is left out because it may be short merely because
        // the text ends there.
        shorter += row + 1 < rows && laid.layout.RowEnd(row) - laid.layout.RowStart(row) < 30;
    }
    EXPECT_EQ(shorter, 1);
    EXPECT_EQ(laid.layout.RowEnd(rows - 1), laid.buffer.Length());
}

// Measuring on a long row goes on from places measured before; after edits
// before and after those places it still gives what a fresh layout gives.
TEST(TextLayout, MeasuringALongRowFromKnownPlacesMatchesAFreshLayout)
{
    std::string row;
    for (int32 i = 0; i < 20000; i++)
        row += i % 97 == 0 ? "\t歌" : " word";
    Laid laid(row, false, 0);
    // laid lives through all steps and may reuse positions it measured earlier, while fresh starts
    // with none. The comparisons are exact, so continuing from a known place has to give the same
    // float as measuring from the start.
    auto same_as_fresh = [&](const char* step) {
        SCOPED_TRACE(step);
        Laid fresh(std::string(laid.buffer.Text()), false, 0);
        for (int32 offset : {0, 5000, 60000, laid.buffer.Length()}) {
            offset = laid.buffer.CharStart(offset);
            EXPECT_EQ(laid.layout.XOf(offset), fresh.layout.XOf(offset)) << offset;
        }
        const float x = fresh.layout.XOf(laid.buffer.CharStart(70000)) + 3;
        EXPECT_EQ(laid.layout.OffsetAtX(0, x), fresh.layout.OffsetAtX(0, x));
        EXPECT_EQ(laid.layout.RowWidth(0), fresh.layout.RowWidth(0));
        auto pieces = laid.layout.Pieces(0, x, x + 200);
        auto freshPieces = fresh.layout.Pieces(0, x, x + 200);
        ASSERT_EQ(pieces.size(), freshPieces.size());
        for (size_t i = 0; i < pieces.size(); i++) {
            EXPECT_EQ(pieces[i].from, freshPieces[i].from);
            EXPECT_EQ(pieces[i].x, freshPieces[i].x);
            EXPECT_EQ(pieces[i].shown, freshPieces[i].shown);
        }
    };
    same_as_fresh("measured once");
    laid.buffer.Insert(80000, "\t", 1);
    laid.layout.ParagraphEdited(0, 80000, 80001, 1);
    same_as_fresh("a tab after the places measured");
    laid.buffer.Insert(100, "\tmore", 5);
    // Everything behind offset 100 moves by 5 bytes, and the new tab also changes x positions, so
    // places measured earlier cannot be used as they were.
    laid.layout.ParagraphEdited(0, 100, 105, 5);
    same_as_fresh("a tab before them");
    laid.buffer.Remove(60000, 60010);
    laid.layout.ParagraphEdited(0, 60000, 60000, -10);
    same_as_fresh("text taken out in between");
}
