/*
 * Drives a BTextView in a real window with simulated keys, clicks, wheel turns and drops, and
 * checks its text, selection, hooks, scrolling and pixels. Most tests use TextWindow, whose Locked
 * passes the view to a function and returns the result. State carries over from step to step
 * within a test, so the order of the steps matters. Offsets and selections are UTF-8 byte counts,
 * with three bytes for a kana or kanji. Archiving is tested on a view without a window, and the
 * scroll bar test builds and locks its own window.
 */
#include <gtest/gtest.h>

#include <app/Clipboard.h>
#include <app/Archivable.h>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <support/TypeConstants.h>

#include "TextViewFixture.h"
#include "common/Eventually.h"

using namespace kit::harness;
using test::TextWindow;
using Hooks = std::vector<std::string>;

namespace {

// Both modifier bits are sent together wherever a test means Ctrl, for shortcuts as well as for
// moving by word or to the ends of the text.
constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;

} // namespace

TEST(TextView, TypingEditsAtTheCaretAndReplacesTheSelection)
{
    TextWindow text("Typing");
    type_text(text.window(), "歌う");
    press_key(text.window(), B_ENTER);
    type_text(text.window(), "la");
    press_key(text.window(), B_TAB);
    EXPECT_EQ(text.Text(), "歌う\nla\t") << "Tab types a tab instead of moving the focus";
    // 歌う is 6 bytes, the line end 1, "la" 2 and the tab 1, which puts the caret at 10.
    EXPECT_EQ(text.Selection(), std::make_pair(10, 10));

    // The first arrow steps over the tab to 9. The two with Shift then extend back to 7, which
    // selects "la" without the tab.
    press_key(text.window(), B_LEFT_ARROW);
    press_key(text.window(), B_LEFT_ARROW, B_SHIFT_KEY);
    press_key(text.window(), B_LEFT_ARROW, B_SHIFT_KEY);
    EXPECT_EQ(text.Selected(), "la");
    type_text(text.window(), "ラ");
    EXPECT_EQ(text.Text(), "歌う\nラ\t");

    // Home goes to 7, the start of the second line, so Backspace removes the line end at 6. The
    // caret is then at 6, one step left puts it at 3, and Delete takes the three bytes of う.
    press_key(text.window(), B_HOME);
    press_key(text.window(), B_BACKSPACE);
    EXPECT_EQ(text.Text(), "歌うラ\t") << "Backspace at a line start joins the lines";
    press_key(text.window(), B_LEFT_ARROW);
    press_key(text.window(), B_DELETE);
    EXPECT_EQ(text.Text(), "歌ラ\t") << "Delete takes the whole character after the caret";
    press_key(text.window(), B_END);
    EXPECT_EQ(text.Selection(), std::make_pair(7, 7));

    for (int32 key : {int32(B_ESCAPE), int32(B_INSERT)})
        press_key(text.window(), key);
    press_function_key(text.window(), B_F2_KEY);
    press_key(text.window(), 's', kCtrl);
    EXPECT_EQ(text.Text(), "歌ラ\t") << "Escape, Insert, F-keys and Ctrl+letters type nothing";
}

// Each step starts from the selection the previous one left, so the table has to run in order. In
// "one two  three" the words start at 0, 4 and 9, and the first line with its line end is 15 bytes
// long.
TEST(TextView, KeysMoveByCharacterWordLineAndPage)
{
    TextWindow text("Moving", BRect(0, 0, 299, 99), false);
    std::string lines;
    for (int32 i = 0; i < 50; i++)
        lines += "one more line " + std::to_string(i) + "\n";
    // All lines begin with "one ", so moving down from offset 4 keeps the same x in any font and
    // lands on 15 + 4 = 19.
    text.SetText(("one two  three\n" + lines).c_str());

    struct Step {
        int32 key;
        uint32 modifiers;
        int32 start, end;
    } steps[] = {
        {B_RIGHT_ARROW, kCtrl, 3, 3},
        {B_RIGHT_ARROW, kCtrl, 7, 7},
        {B_RIGHT_ARROW, kCtrl | B_SHIFT_KEY, 7, 14},
        {B_LEFT_ARROW, 0, 7, 7},
        {B_LEFT_ARROW, kCtrl, 4, 4},
        {B_DOWN_ARROW, 0, 19, 19},
        {B_UP_ARROW, B_SHIFT_KEY, 4, 19},
        {B_END, kCtrl, int32(15 + lines.size()), int32(15 + lines.size())},
        {B_HOME, kCtrl | B_SHIFT_KEY, 0, int32(15 + lines.size())},
        {B_RIGHT_ARROW, 0, int32(15 + lines.size()), int32(15 + lines.size())},
        {B_HOME, kCtrl, 0, 0},
    };
    for (const Step& step : steps) {
        press_key(text.window(), step.key, step.modifiers);
        // An arrow without Shift collapses a selection to the side it points to: Left turns 7 to
        // 14 into 7, and Right turns the whole text into its end. Shift keeps the anchor, so Up
        // from 19 selects 4 to 19.
        EXPECT_EQ(text.Selection(), std::make_pair(step.start, step.end)) << step.key;
    }

    press_key(text.window(), B_PAGE_DOWN);
    auto [line, top] = text.Locked([](BTextView* v) {
        return std::make_pair(v->CurrentLine(), v->Bounds().top);
    });
    EXPECT_GT(line, 3) << "Page Down moves the caret by a page";
    EXPECT_GT(top, 0) << "and scrolls the text";
    press_key(text.window(), B_PAGE_UP);
    EXPECT_EQ(text.Locked([](BTextView* v) { return v->CurrentLine(); }), 0);
    EXPECT_EQ(text.Locked([](BTextView* v) { return v->Bounds().top; }), 0);
}

TEST(TextView, EveryChangePassesThroughTheHooks)
{
    TextWindow text("Hooks");
    // Returns the recorded calls and empties the record, so each check sees what happened since
    // the previous one.
    auto hooks = [&] {
        return text.Locked([](test::HookedTextView* v) {
            Hooks seen = v->hooks;
            v->hooks.clear();
            return seen;
        });
    };
    text.SetText("");
    EXPECT_EQ(hooks(), Hooks{}) << "an empty SetText on empty text calls nothing";
    text.SetText("abc");
    EXPECT_EQ(hooks(), Hooks{"insert 0 abc"});
    text.SetText("");
    EXPECT_EQ(hooks(), Hooks{"delete 0 3"}) << "SetText(\"\") removes and inserts nothing";

    text.SetText("abc");
    // Drops the record of the SetText above, which would otherwise lead the list expected below.
    hooks();
    type_text(text.window(), "x");
    text.Select(1, 3);
    press_key(text.window(), 'x', kCtrl);
    press_key(text.window(), 'z', kCtrl);
    press_key(text.window(), 'z', kCtrl);
    text.Select(0, 0);
    press_key(text.window(), 'v', kCtrl);
    // "xabc" loses "ab" to the cut, gets it back from the first Ctrl+Z and loses it again to the
    // second, which redoes. Pasting at 0 then gives "abxc". Select adds nothing to the record.
    EXPECT_EQ(hooks(), (Hooks{"insert 0 x", "delete 1 3", "insert 1 ab", "delete 1 3", "insert 0 ab"}))
        << "typing, cut, undo, redo and paste";
    EXPECT_EQ(text.Text(), "abxc");

    // Insert and Delete called by the program reach the same hooks as typing does.
    text.Locked([](BTextView* v) {
        v->Insert(4, "!", 1);
        v->Delete(0, 1);
        return 0;
    });
    EXPECT_EQ(hooks(), (Hooks{"insert 4 !", "delete 0 1"}));
}

TEST(TextView, UndoTakesBackOneStepAndRedoesIt)
{
    TextWindow text("Undo");
    type_text(text.window(), "hello");
    press_key(text.window(), ' ');
    type_text(text.window(), "world");
    press_key(text.window(), B_BACKSPACE);
    press_key(text.window(), 'z', kCtrl);
    // The space and the Backspace belong to the same step as the letters, so one Undo empties the
    // text and one redo brings back "hello worl", with the Backspace applied.
    EXPECT_EQ(text.Text(), "") << "one run of typing is one step";
    press_key(text.window(), 'z', kCtrl | B_SHIFT_KEY);
    EXPECT_EQ(text.Text(), "hello worl");
    press_key(text.window(), 'z', kCtrl | B_SHIFT_KEY);
    EXPECT_EQ(text.Text(), "hello worl") << "only one level";

    text.Select(0, 6);
    press_key(text.window(), 'x', kCtrl);
    EXPECT_EQ(text.Text(), "worl");
    press_key(text.window(), 'z', kCtrl);
    EXPECT_EQ(text.Text(), "hello worl");
    EXPECT_EQ(text.Selected(), "hello ") << "the text that came back is selected";
    bool redo = false;
    // After an undo the state still names the cut, and the flag tells that the next step would
    // redo it.
    EXPECT_EQ(text.Locked([&](BTextView* v) { return v->UndoState(&redo); }), B_UNDO_CUT);
    EXPECT_TRUE(redo);
    press_key(text.window(), 'y', kCtrl);
    EXPECT_EQ(text.Text(), "worl");

    text.SetText("fresh");
    press_key(text.window(), 'z', kCtrl);
    EXPECT_EQ(text.Text(), "fresh") << "SetText starts over with nothing to undo";

    press_key(text.window(), B_END, kCtrl);
    type_text(text.window(), "er");
    // Typing "er" could be undone at this point. The insertion by the program shifts those bytes
    // by 7, and Ctrl+Z afterwards leaves the text alone.
    text.Locked([](BTextView* v) {
        v->Insert(0, "[00:01]", 7);
        return 0;
    });
    press_key(text.window(), 'z', kCtrl);
    EXPECT_EQ(text.Text(), "[00:01]fresher") << "an edit by the program ends what Undo can take back";
}

TEST(TextView, CutCopyAndPasteGoThroughTheSystemClipboard)
{
    TextWindow text("Clipboard");
    text.SetText("歌詞 lyrics");
    text.Select(0, 6);
    press_key(text.window(), 'c', kCtrl);
    // 歌詞 is 6 bytes, the space 1 and "lyrics" 6, so 13 is the end of the text.
    text.Select(13, 13);
    press_key(text.window(), 'v', kCtrl);
    EXPECT_EQ(text.Text(), "歌詞 lyrics歌詞");

    text.Select(0, 7);
    press_key(text.window(), 'x', kCtrl);
    EXPECT_EQ(text.Text(), "lyrics歌詞");
    // The clipboard stays locked from here until the image is committed. FindData hands out a
    // pointer into the clipboard's message, so the bytes are compared before Clear empties it.
    ASSERT_TRUE(be_clipboard->Lock());
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(size)), "歌詞 ");
    // Something the text view cannot take: the clipboard holds only an image.
    be_clipboard->Clear();
    be_clipboard->Data()->AddData("image/png", B_MIME_TYPE, "\x89PNG", 4);
    // Commit publishes the new contents, without which the paste below would not meet the image.
    be_clipboard->Commit();
    be_clipboard->Unlock();

    press_key(text.window(), 'v', kCtrl);
    EXPECT_EQ(text.Text(), "lyrics歌詞") << "an offer in an unknown type is ignored";
    EXPECT_FALSE(text.Locked([](BTextView* v) { return v->AcceptsPaste(be_clipboard); }));

    text.Locked([](BTextView* v) {
        v->MakeEditable(false);
        return 0;
    });
    // With the view read-only, neither cutting the selected "lyrics" nor typing over it may change
    // the text.
    text.Select(0, 6);
    press_key(text.window(), 'x', kCtrl);
    type_text(text.window(), "q");
    EXPECT_EQ(text.Text(), "lyrics歌詞") << "a read-only view is not changed by keys";
    press_key(text.window(), 'c', kCtrl);
    // The key has to be handled before the clipboard is read. It held just an image when the view
    // became read-only, so text found now was put there afterwards.
    wait_for_idle();
    ASSERT_TRUE(be_clipboard->Lock());
    EXPECT_EQ(be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK)
        << "but copies";
    be_clipboard->Unlock();
}

TEST(TextView, ClicksPlaceTheCaretAndSelectWordsAndLines)
{
    TextWindow text("Clicks", BRect(0, 0, 399, 199), false);
    text.SetText("first line here\nsecond 夜空をかける\nthird");
    // PointAt gives the top left of a character and sets the line height. One unit right and half
    // a line down lies inside the character, so rounding at an edge cannot pick a neighbour.
    auto point_of = [&](int32 offset) {
        return text.Locked([&](BTextView* v) {
            float height = 0;
            BPoint point = v->PointAt(offset, &height);
            return point + BPoint(1, height / 2);
        });
    };

    click(text.window(), point_of(6));
    EXPECT_EQ(text.Selection(), std::make_pair(6, 6));

    // Offset 8 is the "n" of "line", which spans 6 to 10. The click at 6 just before was
    // elsewhere, so these two count as a double click and not as the second and third of a series.
    BPoint word = point_of(8);
    click(text.window(), word);
    click(text.window(), word);
    EXPECT_EQ(text.Selected(), "line");

    // The first line takes 16 bytes and "second " 7, so 夜空 spans 23 to 29 and offset 32 is か. The
    // word found is the hiragana run from 29, without the kanji before it.
    BPoint kana = point_of(32);
    click(text.window(), kana);
    click(text.window(), kana);
    EXPECT_EQ(text.Selected(), "をかける");
    click(text.window(), kana);
    EXPECT_EQ(text.Selected(), "second 夜空をかける\n") << "a third click takes the line";

    // A pause of 0.6 seconds ends the series of clicks, so the next one places the caret instead
    // of counting as a further click.
    snooze(600000);
    click(text.window(), point_of(2));
    // The modifier is held during this click and released right after, or it would also affect the
    // drag below.
    set_modifiers(B_SHIFT_KEY);
    click(text.window(), point_of(10));
    set_modifiers(0);
    EXPECT_EQ(text.Selection(), std::make_pair(2, 10)) << "Shift-click extends";

    snooze(600000);
    // The drag goes from "here" on the first line to offset 19 in "second", so the selection
    // crosses a line end.
    mouse_down(text.window(), point_of(12));
    mouse_move(text.window(), point_of(19), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(text.window(), point_of(19));
    EXPECT_EQ(text.Selection(), std::make_pair(12, 19)) << "dragging selects";
    EXPECT_EQ(text.Locked([](BTextView* v) { return v->IsFocus(); }), true);
}

TEST(TextView, DraggingBelowTheViewScrollsAndSelectsOn)
{
    TextWindow text("AutoScroll", BRect(0, 0, 299, 99), false);
    std::string lines;
    for (int32 i = 0; i < 200; i++)
        lines += "row " + std::to_string(i) + "\n";
    text.SetText(lines.c_str());

    mouse_down(text.window(), BPoint(0, 5));
    // The view is 100 high, so y = 140 is below it. The pointer moves just once, which means that
    // any scrolling during the 0.4 seconds goes on without further mouse events.
    mouse_move(text.window(), BPoint(5, 140), B_PRIMARY_MOUSE_BUTTON);
    snooze(400000);
    wait_for_idle();
    // Read before the button is released, while the drag is still going on.
    float top = text.Locked([](BTextView* v) { return v->Bounds().top; });
    mouse_up(text.window(), BPoint(5, 140));
    EXPECT_GT(top, 0) << "the view scrolled while the pointer stayed below it";
    auto [start, end] = text.Selection();
    EXPECT_EQ(start, 0);
    // The first ten lines, such as "row 0\n", are 6 bytes each, so offset 40 is in the seventh
    // line.
    EXPECT_GT(end, 40) << "and the selection followed";
}

TEST(TextView, LinesAreTheRowsTheTextWrapsInto)
{
    TextWindow text("Lines", BRect(0, 0, 199, 199));
    std::string longLine;
    // Each round adds 12 bytes, so 15 rounds give 180 bytes, or 60 wide characters, far more than
    // a 200 wide view can show in one row.
    while (longLine.size() < 60 * 3)
        longLine += "歌詞の行";
    text.SetText((longLine + "\nsecond\n").c_str());
    auto [lines, secondStart, line] = text.Locked([&](BTextView* v) {
        // OffsetAt(2) should still lie inside the long line, since its third row starts there.
        // LineAt tells which row "second" starts on, and that row is kept in line for the check
        // after rewrapping.
        return std::make_tuple(v->CountLines(), v->OffsetAt(2), v->LineAt(int32(longLine.size()) + 1));
    });
    EXPECT_GT(lines, 4) << "the long line wraps";
    EXPECT_GT(secondStart, 0);
    EXPECT_LT(secondStart, int32(longLine.size()));

    // With a text rectangle too wide to wrap, lines are paragraphs again.
    text.Locked([&](BTextView* v) {
        v->SetTextRect(BRect(0, 0, 10000, 199));
        // The long line, "second" and the empty line after the last line end make three.
        EXPECT_EQ(v->CountLines(), 3);
        EXPECT_EQ(v->OffsetAt(1), int32(longLine.size()) + 1);
        EXPECT_EQ(v->LineAt(int32(longLine.size()) + 1), 1);
        // GoToLine puts the caret at the start of "second". When the narrow rectangle returns, the
        // caret's row number has to become the one measured before, although its offset did not
        // change.
        v->GoToLine(1);
        EXPECT_EQ(v->CurrentLine(), 1);
        v->SetTextRect(BRect(0, 0, 199, 199));
        EXPECT_EQ(v->CurrentLine(), line) << "the caret stays on its offset as the text rewraps";
        float height = 0;
        BPoint point = v->PointAt(v->OffsetAt(3), &height);
        EXPECT_EQ(v->OffsetAt(point + BPoint(1, 1)), v->OffsetAt(3));
        // One and a half line heights below the top of row 3 is the middle of row 4.
        EXPECT_EQ(v->LineAt(point + BPoint(0, height * 1.5f)), 4);
        return 0;
    });
    (void)lines;
}

TEST(TextView, TextThatIsNotUtf8KeepsEveryByte)
{
    TextWindow text("Bytes");
    // 0xff can never occur in UTF-8, 0xe6 0xad is a three-byte character cut short, and 0xc3 at
    // the end lacks its second byte. あ in between is valid. No byte is zero, so c_str() carries
    // the whole string.
    const std::string bad = "a\xff\xe6\xad\n\xe3\x81\x82\xc3";
    text.SetText(bad.c_str());
    EXPECT_EQ(text.Text(), bad);
    press_key(text.window(), B_RIGHT_ARROW);
    press_key(text.window(), B_RIGHT_ARROW, B_SHIFT_KEY);
    EXPECT_EQ(text.Selected(), "\xff") << "a stray byte is one character";
    // The first arrow collapses the selection to its end at 2, and the next selects one byte. The
    // cut-off 0xe6 0xad is thus two characters, not one.
    press_key(text.window(), B_RIGHT_ARROW);
    press_key(text.window(), B_RIGHT_ARROW, B_SHIFT_KEY);
    EXPECT_EQ(text.Selected(), "\xe6");
    press_key(text.window(), B_DELETE);
    EXPECT_EQ(text.Text(), "a\xff\xad\n\xe3\x81\x82\xc3") << "only the selected byte goes";
    // With 0xe6 gone, あ takes bytes 4 to 6. The range asked for lies within it, so it widens to 4
    // and 7.
    text.Select(5, 6);
    EXPECT_EQ(text.Selection(), std::make_pair(4, 7)) << "a selection never splits あ";
    press_key(text.window(), B_END, kCtrl);
    press_key(text.window(), B_BACKSPACE);
    // The lone 0xc3 at the end goes as one character and leaves あ before it whole.
    EXPECT_EQ(text.Text(), "a\xff\xad\n\xe3\x81\x82");
}

TEST(TextView, DrawsTextSelectionAndCaretWhereTheyAre)
{
    TextWindow text("Paint", BRect(0, 0, 199, 59), false);
    text.SetText("歌\xff\tx\nsecond");
    auto [first, second, height] = text.Locked([](BTextView* v) {
        float lineHeight = 0;
        v->PointAt(0, &lineHeight);
        // Offset 3 is the stray byte after 歌 and offset 5 the "x" after the tab, so the two points
        // bound the mark and the tab together.
        return std::make_tuple(v->PointAt(3), v->PointAt(5), lineHeight);
    });
    // Counts dark pixels in a strip one line high. Adding the bool to dark adds 1 for each pixel
    // whose red is below 128.
    auto inked = [&](float left, float right, float top) {
        int32 dark = 0;
        for (float x = left; x < right; x++)
            for (float y = top; y < top + height; y++)
                dark += pixel_at(text.window(), BPoint(x, y)).red < 128;
        return dark;
    };
    EXPECT_GT(inked(1, first.x, 0), 0) << "歌 shows";
    EXPECT_GT(inked(first.x, first.x + 8, 0), 0) << "the stray byte shows as a mark";
    // The strip starts 14 past the left edge of the mark to leave its ink out, and stops before
    // "x".
    EXPECT_EQ(inked(first.x + 14, second.x - 1, 0), 0) << "the tab is blank";

    text.Select(7, 13);
    wait_for_idle();
    rgb_color selected = pixel_at(text.window(), BPoint(10, height + 1));
    // Highlighting is recognised by colour: on a grey or white background, blue and red would be
    // equal. The first line is sampled at x = 150, right of its text, and must still be full red.
    EXPECT_NE(selected.blue, selected.red) << "the selected line is highlighted";
    EXPECT_EQ(pixel_at(text.window(), BPoint(150, height / 2)).red, 255) << "the first line is not";
}

TEST(TextView, TheCaretBlinksWhileTheViewHasTheFocus)
{
    TextWindow text("Blink", BRect(0, 0, 199, 59));
    text.SetText("ab");
    BPoint caret = text.Locked([](BTextView* v) { return v->PointAt(1) + BPoint(0, 5); });
    // Watches one pixel for 1.5 seconds, every 50 ms, and reports whether it was ever dark and
    // ever light. A blinking caret gives both, whatever phase it is in at the start.
    auto sample = [&] {
        bool shown = false, hidden = false;
        for (bigtime_t end = system_time() + 1500000; system_time() < end; snooze(50000)) {
            bool dark = pixel_at(text.window(), caret).red < 128;
            shown |= dark;
            hidden |= !dark;
        }
        return std::make_pair(shown, hidden);
    };
    text.Select(1, 1);
    EXPECT_EQ(sample(), std::make_pair(true, true)) << "shown, then hidden, then shown";

    text.Locked([](BTextView* v) {
        v->MakeFocus(false);
        return 0;
    });
    // This also shows that neither "a" nor "b" darkens the sampled pixel, so the dark samples
    // taken with the focus came from the caret.
    EXPECT_EQ(sample(), std::make_pair(false, true)) << "no caret without the focus";
}

TEST(TextView, ArchivesItsTextAndRebuildsFromIt)
{
    BTextView original(BRect(0, 0, 99, 49), "name field", BRect(2, 2, 97, 47), B_FOLLOW_NONE,
        B_WILL_DRAW);
    original.SetText("歌詞\nline");
    original.MakeEditable(false);
    original.SetWordWrap(false);
    BMessage archive;
    ASSERT_EQ(original.Archive(&archive), B_OK);
    const char* text = nullptr;
    ASSERT_EQ(archive.FindString("_text", &text), B_OK);
    EXPECT_STREQ(text, "歌詞\nline");

    // The unique_ptr owns the rebuilt object, and view merely points into it after the cast has
    // shown its type.
    std::unique_ptr<BArchivable> rebuilt(instantiate_object(&archive));
    auto* view = dynamic_cast<BTextView*>(rebuilt.get());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->Text(), "歌詞\nline");
    EXPECT_EQ(view->TextRect(), BRect(2, 2, 97, 47));
    EXPECT_FALSE(view->IsEditable());
    EXPECT_TRUE(view->IsSelectable());
    EXPECT_FALSE(view->DoesWordWrap());
    EXPECT_EQ(view->CountLines(), 2);

    // The same archive rebuilt a view a moment ago, so the rectangle, one thousand million wide,
    // is what makes it fail now.
    archive.ReplaceRect("_trect", BRect(0, 0, 1e9f, 10));
    EXPECT_EQ(instantiate_object(&archive), nullptr) << "a text rectangle out of range rebuilds nothing";
}

TEST(TextView, ScrollBarsFollowTheTextAndScrollIt)
{
    auto* window = new BWindow(BRect(100, 100, 419, 219), "Scrolled", B_TITLED_WINDOW, 0);
    auto* view = new test::HookedTextView(BRect(2, 2, 301, 101), false);
    auto* scroll = new BScrollView("scroll", view, B_FOLLOW_ALL, 0, false, true);
    window->AddChild(scroll);
    window->Show();
    wait_for_idle();
    window->Lock();
    view->MakeFocus();
    BScrollBar* bar = view->ScrollBar(B_VERTICAL);
    ASSERT_NE(bar, nullptr);
    float min = -1, max = -1;
    bar->GetRange(&min, &max);
    EXPECT_EQ(max, 0) << "an empty text does not scroll";
    // The window's own thread needs this lock to handle events, so it is released before keys are
    // sent and taken again to read the results.
    window->Unlock();

    for (int32 i = 0; i < 30; i++) {
        type_text(window, "line");
        press_key(window, B_ENTER);
    }
    wait_for_idle();
    window->Lock();
    bar->GetRange(&min, &max);
    // Thirty Enters leave 31 lines, the last one empty. Bounds().Height() is one less than the
    // number of pixel rows, hence the + 1: with 14-pixel lines and 100 rows the range would end at
    // 31 * 14 - 100 = 334.
    float expected = 31 * view->LineHeight() - (view->Bounds().Height() + 1);
    EXPECT_FLOAT_EQ(max, expected) << "the range grew with every line typed";
    EXPECT_FLOAT_EQ(bar->Value(), view->Bounds().top) << "the caret was kept in view, and the bar follows";
    EXPECT_GT(bar->Value(), 0);
    window->Unlock();

    BPoint inside = BPoint(50, 50);
    // Ctrl+Home scrolls back to the top first, so a position above 0 afterwards comes from the
    // wheel.
    press_key(window, B_HOME, kCtrl);
    scroll_wheel(window, inside, 3);
    wait_for_idle();
    window->Lock();
    EXPECT_GT(view->Bounds().top, 0) << "the wheel scrolls the text";
    EXPECT_EQ(bar->Value(), view->Bounds().top);
    // The range is read under the same lock straight after SetText, so it has to be updated within
    // that call and not by a later message.
    view->SetText("");
    bar->GetRange(&min, &max);
    EXPECT_EQ(max, 0) << "and the range shrinks with the text";
    // Quit needs the window locked and destroys it together with its views, so view, scroll and
    // bar must not be used after it.
    window->Quit();
}

TEST(TextView, DroppedTextIsInsertedAndDroppedFilesPassOn)
{
    TextWindow text("Drop");
    text.SetText("drop here");
    // Offset 5 is the "h" of "here". The point is just inside that letter, near its left edge, so
    // the drop goes in front of it.
    BPoint at = text.Locked([](BTextView* v) { return v->PointAt(5) + BPoint(1, 3); });
    drop_text(text.window(), at, "歌");
    EXPECT_EQ(text.Text(), "drop 歌here");
    EXPECT_EQ(text.Selected(), "歌") << "the dropped text is selected";
    press_key(text.window(), 'z', kCtrl);
    EXPECT_EQ(text.Text(), "drop here") << "a drop is undone like any edit";

    drop_refs(text.window(), at, {"/tmp"});
    EXPECT_EQ(text.Text(), "drop here") << "files are not text";
}

// A line far too long to shape whole: it shows, wrapped or not, takes typing at
// both of its ends, and its window closes. (Drawing it whole took seconds a
// frame; the patience allowed is for sanitizers on a busy machine.)
TEST(TextView, AVeryLongLineShowsTakesTypingAndCloses)
{
    // In microseconds, so 15 seconds for each wait.
    constexpr bigtime_t kPatience = 15000000;
    std::string line;
    while (line.size() < 32 * 1024 * 1024)
        line += "lyrics 歌 that never end ";
    // Both modes are tried because they strain different work: wrapping splits the 32 MiB into
    // very many rows, while without it one row holds them all.
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapped" : "one row");
        // Held by pointer so that the test can destroy the window inside the loop and then watch
        // its thread end.
        auto text = std::make_unique<TextWindow>("Long line", BRect(0, 0, 299, 99), wrap);
        text->SetText(line.c_str());
        ASSERT_EQ(wait_for_idle(kPatience), B_OK);
        int32 dark = 0;
        for (float x = 0; x < 100; x++)
            for (float y = 0; y < 12; y++)
                dark += pixel_at(text->window(), BPoint(x, y)).red < 128;
        EXPECT_GT(dark, 0) << "the start of the line shows";

        text->Select(0, 0);
        // "A" goes in at offset 0, then Ctrl+End moves to the far end for "Z". Two bytes are added
        // in all, and the caret ends up behind the last one.
        key_down(text->window(), 'A');
        key_down(text->window(), B_END, kCtrl);
        key_down(text->window(), 'Z');
        ASSERT_EQ(wait_for_idle(kPatience), B_OK);
        const std::string typed = text->Text();
        EXPECT_EQ(typed.size(), line.size() + 2);
        EXPECT_EQ(typed.front(), 'A');
        EXPECT_EQ(typed.back(), 'Z');
        EXPECT_EQ(text->Selection(), std::make_pair(int32(typed.size()), int32(typed.size())));

        // The thread id is fetched while the window still exists. Once get_thread_info fails for
        // it, the thread is gone and closing did not hang on the long line.
        const thread_id thread = text->window()->Thread();
        text.reset();
        thread_info info;
        EXPECT_TRUE(test::eventually([&] { return get_thread_info(thread, &info) != B_OK; }))
            << "the window's thread still runs";
    }
}
