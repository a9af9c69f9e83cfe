/*
 * Tests the kit's text buffer and its one-level undo against results worked out separately. The
 * buffer tests edit through Insert and Remove, then compare with a plain string, a fresh count of
 * line feeds, or tables of expected offsets. Offsets are bytes of UTF-8, not characters. The undo
 * test plays short edits through helpers that change the buffer and the history together, then
 * reverts twice to go back and forward again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <interface/text/TextBuffer.h>
#include <interface/text/TextUndo.h>

using kit::TextBuffer;
using kit::TextChange;
using kit::TextUndo;
using kit::UndoKind;

namespace {

TextBuffer buffer_of(const std::string& text)
{
    TextBuffer buffer;
    buffer.SetText(text.data(), int32(text.size()));
    return buffer;
}

// Paragraph starts as the buffer keeps them, against a count made from scratch.
void expect_paragraphs_match_text(const TextBuffer& buffer)
{
    // This reads the whole text, so a test that wants to see the buffer as an edit left it makes
    // those checks before calling here.
    const std::string text(buffer.Text());
    // Line feeds separate paragraphs, so there is one more paragraph than line feeds, and an empty
    // text has one.
    int32 expected = 1 + int32(std::count(text.begin(), text.end(), '\n'));
    // A failed ASSERT leaves this helper but not the test that called it; the loop below needs the
    // count to be right.
    ASSERT_EQ(buffer.CountParagraphs(), expected);
    int32 start = 0;
    for (int32 p = 0; p < expected; p++) {
        EXPECT_EQ(buffer.ParagraphStart(p), start) << p;
        size_t end = text.find('\n', size_t(start));
        // A paragraph's end leaves out its line feed, and the next start steps over it: "one", a
        // line feed and "two" give 0 to 3 and 4 to 7.
        int32 stop = end == std::string::npos ? int32(text.size()) : int32(end);
        EXPECT_EQ(buffer.ParagraphEnd(p), stop) << p;
        start = stop + 1;
    }
}

} // namespace

// Edits that jump between the two ends of a text and its middle, each checked
// against a plain string before the text is read whole: the bytes and
// paragraphs on either side of the place of the last edit must agree.
TEST(TextBuffer, EditsFarApartKeepBytesAndParagraphs)
{
    EXPECT_EQ(TextBuffer().Text(), "") << "a buffer never given text reads as empty";
    std::string model = "[00:01]la\n[00:02]li\n[00:03]lu\nend";
    TextBuffer buffer = buffer_of(model);
    struct Step {
        int32 from;
        int32 to;  // from == to inserts text
        std::string text;
    } steps[] = {
        {0, 0, "a"},
        {100, 100, "\nz"},
        {1, 1, "\n\n"},
        {14, 14, "mid\nmid"},
        {0, 0, "b"},
        {5, 20, ""},
        {1000, 1000, "\n"},
        {2, 4, ""},
        {0, 0, "\n"},
        {3, 1000, ""},
        {0, 1000, ""},
        {0, 0, "again\nand"},
        // More than the gap holds: the buffer grows.
        {4, 4, [] {
             std::string many;
             // The lines add up to 6190 bytes, so the edit at 6000 below falls inside the text and
             // not at its end.
             for (int i = 0; i < 700; i++)
                 many += "line " + std::to_string(i) + "\n";
             return many;
         }()},
        {3, 3, "x"},
        {6000, 6000, "y\n"},
    };
    for (const Step& step : steps) {
        int32 length = int32(model.size());
        // The model gets clamped offsets while the buffer gets the raw ones, so the buffer has to
        // clamp by itself: the insert at 100 meets a text of 34 bytes and must append.
        int32 from = std::clamp(step.from, 0, length), to = std::clamp(step.to, 0, length);
        // The choice is made after clamping, so a removal step has to start before the end of the
        // text, or it would run as an insert of nothing.
        if (from == to) {
            buffer.Insert(step.from, step.text.data(), int32(step.text.size()));
            model.insert(size_t(from), step.text);
        } else {
            buffer.Remove(step.from, step.to);
            model.erase(size_t(from), size_t(to - from));
        }
        std::string how = "after editing at " + std::to_string(step.from) + ": " + model;
        ASSERT_EQ(buffer.Length(), int32(model.size())) << how;
        EXPECT_EQ(buffer.Substring(0, buffer.Length()), model) << how;
        // The end of the text is a valid offset too; ByteAt must give a zero byte there.
        for (int32 offset = 0; offset <= int32(model.size()); offset++) {
            // The paragraph number is the count of line feeds before the offset, so a line feed
            // belongs to the paragraph it ends.
            int32 paragraph = int32(std::count(model.begin(), model.begin() + offset, '\n'));
            ASSERT_EQ(buffer.ParagraphOf(offset), paragraph) << how << " at " << offset;
            // The search starts one byte back, so a line feed at the offset itself doesn't count.
            // Offset 0 is handled apart because 0 - 1 would wrap round and search the whole
            // string.
            size_t lineEnd = offset == 0 ? std::string::npos : model.rfind('\n', size_t(offset) - 1);
            int32 expected = lineEnd == std::string::npos ? 0 : int32(lineEnd) + 1;
            EXPECT_EQ(buffer.ParagraphStart(paragraph), expected) << how << " at " << offset;
            EXPECT_EQ(buffer.ByteAt(offset), offset < int32(model.size()) ? model[size_t(offset)] : '\0');
        }
        EXPECT_EQ(buffer.Text(), model) << how;
        // This byte lies just past the view: the text must be followed by a terminator, so that
        // its data can serve as a C string.
        EXPECT_EQ(buffer.Text().data()[model.size()], '\0');
        expect_paragraphs_match_text(buffer);
    }
}

TEST(TextBuffer, ParagraphStartsFollowInsertsAndRemovals)
{
    TextBuffer buffer = buffer_of("one\ntwo\nthree\n");
    expect_paragraphs_match_text(buffer);
    EXPECT_EQ(buffer.CountParagraphs(), 4) << "a final LF leaves an empty last paragraph";

    // Insertions use the text and removals use the end offset; the other field is a filler.
    struct Step {
        bool insert;
        int32 at;
        std::string text;
        int32 to;
    } steps[] = {
        {true, 0, "zero\n", 0},
        {true, 7, "\nmid\n", 0},
        {false, 3, "", 12},
        {true, 2, "x", 0},
        {false, 0, "", 1000},
        {true, 0, "\n\n", 0},
    };
    // The removal from 3 to 12 takes out three line feeds at once and joins the pieces around it
    // into "zere", so several paragraph starts must go and the later ones move back by 9.
    for (const Step& step : steps) {
        if (step.insert)
            buffer.Insert(step.at, step.text.data(), int32(step.text.size()));
        else
            buffer.Remove(step.at, step.to);
        expect_paragraphs_match_text(buffer);
    }
    EXPECT_EQ(buffer.Text(), "\n\n");
    EXPECT_EQ(buffer.ParagraphOf(0), 0);
    EXPECT_EQ(buffer.ParagraphOf(1), 1);
    EXPECT_EQ(buffer.ParagraphOf(2), 2);
    // An offset past the end counts as the end, in the last paragraph.
    EXPECT_EQ(buffer.ParagraphOf(99), 2);
}

TEST(TextBuffer, OffsetsNeverFallInsideACharacter)
{
    // "a", "歌" (3 bytes), a stray continuation byte, "é" (2 bytes), a cut-off lead byte.
    TextBuffer buffer = buffer_of("a\xe6\xad\x8c\x80\xc3\xa9\xe3");
    // The characters start at 0, 1, 4, 5 and 7, and the text ends at 8. From inside a character,
    // next is that character's end and previous is the start of the one before it: offset 6 lies
    // in the one from 5 to 7, so it gives 7 and 4. Offsets outside the text act like its nearest
    // end.
    struct Case {
        int32 offset, start, end, next, previous;
    } cases[] = {
        {0, 0, 0, 1, 0},
        {1, 1, 1, 4, 0},
        {2, 1, 4, 4, 0},
        {3, 1, 4, 4, 0},
        {4, 4, 4, 5, 1},
        {5, 5, 5, 7, 4},
        {6, 5, 7, 7, 4},
        {7, 7, 7, 8, 5},
        {8, 8, 8, 8, 7},
        {-3, 0, 0, 1, 0},
        {50, 8, 8, 8, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.CharStart(c.offset), c.start) << c.offset;
        EXPECT_EQ(buffer.CharEnd(c.offset), c.end) << c.offset;
        EXPECT_EQ(buffer.NextChar(c.offset), c.next) << c.offset;
        EXPECT_EQ(buffer.PreviousChar(c.offset), c.previous) << c.offset;
    }
    int32 length = 0;
    EXPECT_EQ(buffer.CodePointAt(1, &length), 0x6b4cu);
    EXPECT_EQ(length, 3);
    // A byte that forms no character reads as the replacement character with length 1, so a walk
    // through broken text still moves on.
    EXPECT_EQ(buffer.CodePointAt(4, &length), 0xfffdu);
    EXPECT_EQ(length, 1);

    // Edits inside a character move to its start and keep every byte.
    buffer.Insert(2, "b", 1);
    EXPECT_EQ(buffer.Text(), "ab\xe6\xad\x8c\x80\xc3\xa9\xe3");
    // The three-byte character now fills bytes 2 to 4, and the range lies inside it. The start
    // moves back to 2 and the end on to 5, so the character goes whole and no torn bytes stay
    // behind.
    buffer.Remove(3, 4);
    EXPECT_EQ(buffer.Text(), "ab\x80\xc3\xa9\xe3");
}

TEST(TextBuffer, WordsAreRunsOfOneKind)
{
    TextBuffer buffer = buffer_of("hello, world  夜空をかけるメロディ\nnext");
    // Letters, punctuation, spaces, kanji, hiragana and katakana each form their own runs, and the
    // Japanese characters take 3 bytes apiece. At a border the run that starts there is chosen, as
    // at 5 and 12. Offset 44 is the line feed, which gives the word before it.
    struct Case {
        int32 offset;
        const char* word;
    } cases[] = {
        {0, "hello"},
        {3, "hello"},
        {5, ","},
        {12, "  "},
        {7, "world"},
        {14, "夜空"},
        {20, "をかける"},
        {32, "メロディ"},
        {44, "メロディ"},
        {45, "next"},
    };
    for (const Case& c : cases) {
        int32 start = 0, end = 0;
        buffer.FindWord(c.offset, &start, &end);
        EXPECT_EQ(buffer.Text().substr(size_t(start), size_t(end - start)), c.word) << c.offset;
    }
    EXPECT_EQ(buffer.NextWordEnd(0), 5);
    EXPECT_EQ(buffer.NextWordEnd(6), 12) << "skips the space, then the word";
    EXPECT_EQ(buffer.NextWordEnd(44), 49) << "crosses the line end";
    EXPECT_EQ(buffer.PreviousWordStart(12), 7);
    // Both spaces are skipped to reach "world"; from 45 the line feed is skipped in the same way,
    // while 3 lies inside a word and goes to that word's own start.
    EXPECT_EQ(buffer.PreviousWordStart(14), 7);
    EXPECT_EQ(buffer.PreviousWordStart(45), 32);
    EXPECT_EQ(buffer.PreviousWordStart(3), 0);
}

namespace {

// Removal comes first, since the removed text's length measures the buffer as it was before the
// insertion. Edits and reverts both pass through here, because Revert returns a change of the same
// form.
void apply(TextBuffer& buffer, const TextChange& change)
{
    buffer.Remove(change.offset, change.offset + int32(change.removed.size()));
    buffer.Insert(change.offset, change.inserted.data(), int32(change.inserted.size()));
}

// Does an edit to the buffer and records it, as the text view does.
void edit(TextBuffer& buffer, TextUndo& undo, UndoKind kind, int32 from, int32 to,
    const std::string& text)
{
    // The old text has to be copied out before the change is applied, or there would be nothing to
    // restore on undo.
    TextChange change{from, buffer.Substring(from, to), text};
    apply(buffer, change);
    undo.Record(kind, change);
}

} // namespace

TEST(TextUndo, OneLevelUndoesAndRedoesTheLastEdit)
{
    // The text after one undo shows which edits were joined: "start" means that all went back as
    // one step, "startx" that the last alone did.
    struct Case {
        const char* name;
        void (*edits)(TextBuffer&, TextUndo&);
        const char* afterUndo;
    } cases[] = {
        {"typing runs on into one step",
            [](TextBuffer& b, TextUndo& u) {
                edit(b, u, UndoKind::Typing, 5, 5, "a");
                edit(b, u, UndoKind::Typing, 6, 6, "b");
                edit(b, u, UndoKind::Typing, 7, 7, "c");
            },
            "start"},
        {"backspace over typed text shortens the step",
            [](TextBuffer& b, TextUndo& u) {
                // The text becomes "startab", then loses the "b". The step must shrink to an
                // insertion of "a", or undoing would remove more than is there.
                edit(b, u, UndoKind::Typing, 5, 5, "ab");
                edit(b, u, UndoKind::Typing, 6, 7, "");
            },
            "start"},
        {"backspaces before the text join",
            [](TextBuffer& b, TextUndo& u) {
                // This takes "t", then the "r" before it, so the joined step must put back "rt" at
                // offset 3.
                edit(b, u, UndoKind::Typing, 4, 5, "");
                edit(b, u, UndoKind::Typing, 3, 4, "");
            },
            "start"},
        {"forward deletes join",
            [](TextBuffer& b, TextUndo& u) {
                // The offset stays at 0 because the text slides down: "s" goes, then "t", and the
                // later one is added at the end of the removed text.
                edit(b, u, UndoKind::Typing, 0, 1, "");
                edit(b, u, UndoKind::Typing, 0, 1, "");
            },
            "start"},
        {"a paste after typing is its own step",
            [](TextBuffer& b, TextUndo& u) {
                // The paste replaces "st" and gives "PASTEartx"; undoing it must leave the typed
                // "x" alone.
                edit(b, u, UndoKind::Typing, 5, 5, "x");
                edit(b, u, UndoKind::Paste, 0, 2, "PASTE");
            },
            "startx"},
        {"typing elsewhere starts a new step",
            [](TextBuffer& b, TextUndo& u) {
                edit(b, u, UndoKind::Typing, 5, 5, "x");
                edit(b, u, UndoKind::Typing, 0, 0, "y");
            },
            "startx"},
    };
    for (const Case& c : cases) {
        TextBuffer buffer = buffer_of("start");
        TextUndo undo;
        c.edits(buffer, undo);
        // A copy is kept, as the buffer changes before the comparison after the redo.
        std::string edited(buffer.Text());
        ASSERT_TRUE(undo.CanUndo()) << c.name;
        // Revert hands back the change to make and leaves the buffer to the caller. It also turns
        // the step round, so the same call undoes first and redoes next.
        apply(buffer, undo.Revert());
        EXPECT_EQ(buffer.Text(), c.afterUndo) << c.name;
        EXPECT_TRUE(undo.IsRedo()) << c.name;
        apply(buffer, undo.Revert());
        EXPECT_EQ(buffer.Text(), edited) << c.name << ": the second revert redoes";
        EXPECT_FALSE(undo.IsRedo()) << c.name;
    }

    TextUndo undo;
    EXPECT_FALSE(undo.CanUndo());
    // With nothing removed and nothing inserted, an undo would have no visible effect.
    undo.Record(UndoKind::Typing, TextChange{0, "", ""});
    EXPECT_FALSE(undo.CanUndo()) << "an edit that changed nothing is not a step";
}
