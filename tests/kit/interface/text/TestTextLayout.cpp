#include <gtest/gtest.h>

#include <string>
#include <interface/text/TextBuffer.h>
#include <interface/text/TextLayout.h>

using kit::TextBuffer;
using kit::TextLayout;

namespace {

struct Laid {
    TextBuffer buffer;
    TextLayout layout{buffer};

    Laid(const std::string& text, bool wrap, float width)
    {
        buffer.SetText(text.data(), int32(text.size()));
        layout.SetTabWidth(40);
        layout.SetWrap(wrap, width);
        layout.Rebuild();
    }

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
    Laid latin("alpha beta gamma", true, be_plain_font->StringWidth("alpha beta "));
    EXPECT_EQ(latin.layout.CountRows(), 2);
    EXPECT_EQ(latin.Row(0), "alpha beta ") << "the space stays at the end of the row";
    EXPECT_EQ(latin.Row(1), "gamma");

    Laid japanese("あいうえ。かき", true, em * 4.5f);
    ASSERT_EQ(japanese.layout.CountRows(), 2);
    EXPECT_EQ(japanese.Row(0), "あいう") << "。 does not begin a row, so え goes with it";
    EXPECT_EQ(japanese.Row(1), "え。かき");

    Laid unbroken("abcdefghijklmnop", true, be_plain_font->StringWidth("abcde"));
    EXPECT_GT(unbroken.layout.CountRows(), 2) << "a word wider than the row breaks anywhere";
    EXPECT_EQ(unbroken.layout.RowCaretEnd(0), unbroken.layout.RowEnd(0) - 1);

    Laid off("alpha beta gamma\nnext", false, 10);
    EXPECT_EQ(off.layout.CountRows(), 2) << "without wrapping, one row per paragraph";
}

TEST(TextLayout, EditsRewrapOnlyWhatChangedAndKeepRowsInStep)
{
    std::string text;
    for (int32 i = 0; i < 20; i++)
        text += "short\n";
    Laid laid(text, true, be_plain_font->StringWidth("short sh"));
    EXPECT_EQ(laid.layout.CountRows(), 21);

    // Paragraph 5 grows past the width and gains a line end in the middle.
    std::string added = " longer words\nmore";
    int32 at = laid.buffer.ParagraphEnd(5);
    laid.buffer.Insert(at, added.data(), int32(added.size()));
    laid.layout.ParagraphsReplaced(5, 1, 2);

    Laid fresh(std::string(laid.buffer.Text()), true, be_plain_font->StringWidth("short sh"));
    ASSERT_EQ(laid.layout.CountRows(), fresh.layout.CountRows());
    for (int32 row = 0; row < fresh.layout.CountRows(); row++) {
        EXPECT_EQ(laid.layout.RowStart(row), fresh.layout.RowStart(row)) << row;
        EXPECT_EQ(laid.layout.RowEnd(row), fresh.layout.RowEnd(row)) << row;
    }
    EXPECT_EQ(laid.layout.RowOf(at + 1), laid.layout.RowOf(at) + 1)
        << "the space stays on its row and the word after it starts the next";
    EXPECT_EQ(laid.layout.RowOf(laid.layout.RowStart(7)), 7);

    laid.buffer.Remove(0, at + 2);
    laid.layout.ParagraphsReplaced(0, 6, 1);
    Laid after(std::string(laid.buffer.Text()), true, be_plain_font->StringWidth("short sh"));
    EXPECT_EQ(laid.layout.CountRows(), after.layout.CountRows());
}

TEST(TextLayout, PiecesShowTabsAsStopsAndBadBytesAsReplacementMarks)
{
    Laid laid("a\tb\xff" "c\x01", false, 0);
    auto pieces = laid.layout.Pieces(0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].shown, "a");
    EXPECT_EQ(pieces[1].x, 40) << "the tab reaches the next stop";
    EXPECT_EQ(pieces[1].shown, "b\xef\xbf\xbd" "c\xef\xbf\xbd");
    EXPECT_EQ(pieces[1].from, 2);
    EXPECT_EQ(pieces[1].to, 6);

    EXPECT_EQ(laid.layout.XOf(2), 40);
    EXPECT_EQ(laid.layout.OffsetAtX(0, 41), 2);
    EXPECT_EQ(laid.layout.OffsetAtX(0, 1000), 6);
    EXPECT_EQ(laid.layout.OffsetAtX(0, -5), 0);
    float mark = be_plain_font->StringWidth("\xef\xbf\xbd");
    EXPECT_FLOAT_EQ(laid.layout.XOf(4) - laid.layout.XOf(3), mark);
}
