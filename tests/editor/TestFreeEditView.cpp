/*
 * Drives the free-edit view in a shown window with keys, messages and drops, then checks its text,
 * its modified flag and its current line. Input is sent without holding the window's lock, and
 * wait_for_idle lets the window handle it before the result is read. Direct calls to the view go
 * through Locked.
 */
#include "editor/FreeEditView.h"

#include <app/AppDefs.h>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>

#include "EditViewFixture.h"

using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::lines;

namespace {

class FreeEditViewTest : public ::testing::Test {
protected:
    FreeEditViewTest() : view(new TFreeEditView(BRect(0, 0, 199, 99))), shown(view) {}

    // The result is kept in a variable until the lock is released, so work has to return a value;
    // calls that have none to give return 0.
    template <typename Work>
    auto Locked(Work work)
    {
        shown.window->Lock();
        auto result = work();
        shown.window->Unlock();
        return result;
    }

    std::string Text()
    {
        return Locked([&] { return std::string(view->Text()); });
    }

    bool Modified()
    {
        return Locked([&] { return view->IsModified(); });
    }

    // The flag is set after the lines, so it holds the wanted value whatever SetLines did to it.
    void Load(const std::list<std::string>& content, bool modified = false)
    {
        Locked([&] {
            view->SetLines(content);
            view->SetModified(modified);
            view->SetCurLine(0);
            return 0;
        });
    }

    // The order matters: the globals are set before the view is made, and since members are
    // destroyed in reverse, the window is gone before the globals are cleared.
    test::ViewGlobals globals;
    TFreeEditView* view;
    test::ShownView shown;
};

TEST_F(FreeEditViewTest, LinesBecomeOneTextAndComeBackWithTheFlagKept)
{
    struct Case {
        std::list<std::string> in;
        const char* text;
    };
    // A line feed ends each line instead of separating two, which keeps an empty document ("")
    // apart from one with a single empty line ("\n").
    const Case cases[] = {
        {{}, ""},
        {lines({"a", "b"}), "a\nb\n"},
        {lines({""}), "\n"},
        {lines({"[00:01:00]歌", "", "x"}), "[00:01:00]歌\n\nx\n"},
    };
    for (const Case& c : cases) {
        for (bool modified : {false, true}) {
            Load(c.in, modified);
            EXPECT_EQ(Text(), c.text);
            EXPECT_EQ(Modified(), modified);
            // The old entry must vanish, which shows that GetLines replaces the list and doesn't
            // append to it.
            std::list<std::string> out{"stale"};
            Locked([&] { view->GetLines(&out); return 0; });
            EXPECT_EQ(out, c.in);
        }
    }
}

TEST_F(FreeEditViewTest, MovementKeysLeaveTheFlagAndEveryOtherKeySetsIt)
{
    Load(lines({"abc", "def"}));
    for (int32 key : {B_DOWN_ARROW, B_RIGHT_ARROW, B_UP_ARROW, B_LEFT_ARROW, B_HOME, B_END,
             B_PAGE_DOWN, B_PAGE_UP, B_ESCAPE, B_INSERT})
        press_key(shown.window, key);
    kit::harness::press_function_key(shown.window, B_F2_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Text(), "abc\ndef\n");

    // Backspace at the very start changes nothing, yet counts as an edit.
    Locked([&] { view->SetCurLine(0); return 0; });
    press_key(shown.window, B_BACKSPACE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Text(), "abc\ndef\n");
    EXPECT_TRUE(Modified());

    Load(lines({"abc"}));
    press_key(shown.window, "歌");
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Text(), "歌abc\n");
    EXPECT_TRUE(Modified());
}

TEST_F(FreeEditViewTest, CutUndoPasteAndDropsSetTheFlag)
{
    Load(lines({"abc"}));
    // Cuts "ab" and so leaves it on the clipboard, which the paste further down relies on: put in
    // front of "abc" it gives "ababc".
    Locked([&] { view->Select(0, 2); return 0; });
    shown.window->PostMessage(B_CUT, view);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Text(), "c\n");
    EXPECT_TRUE(Modified());

    // Cleared first, so the flag seen after the undo can come from the undo alone.
    Locked([&] { view->SetModified(false); return 0; });
    shown.window->PostMessage(B_UNDO, view);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Text(), "abc\n");
    EXPECT_TRUE(Modified());

    // The cut text comes back by pasting it.
    Load(lines({"abc"}));
    shown.window->PostMessage(B_PASTE, view);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Text(), "ababc\n");
    EXPECT_TRUE(Modified());

    Load(lines({"abc"}));
    kit::harness::drop_text(shown.window, BPoint(2, 4), "zz");
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Where the text lands depends on the font's measures, so the check asks just for a change.
    EXPECT_NE(Text(), "abc\n");
    EXPECT_TRUE(Modified());
}

TEST_F(FreeEditViewTest, CurrentLineCountsTextLinesNotWrappedOnes)
{
    std::string longLine;
    for (int i = 0; i < 300; ++i)
        longLine += "歌";
    Load({longLine, "second", "third"});
    // Makes sure the long line really wraps; otherwise the test would pass even if display lines
    // were counted.
    ASSERT_GT(Locked([&] { return view->CountLines(); }), 3);

    Locked([&] { view->SetCurLine(1); return 0; });
    int32 start = -1, finish = -1;
    Locked([&] { view->GetSelection(&start, &finish); return 0; });
    // Offsets count bytes: 300 characters of 3 bytes make 900, and the line feed puts the second
    // line at 901.
    EXPECT_EQ(start, int32(longLine.size() + 1));
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), 1);

    press_key(shown.window, B_DOWN_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), 2);

    // The caret on the empty line after the final line feed is past the lines.
    Locked([&] { view->SetCurLine(99); return 0; });
    EXPECT_EQ(Locked([&] { return view->CurLine(); }), 3);
}

TEST_F(FreeEditViewTest, ClearEmptiesAndClearsTheFlag)
{
    Load(lines({"abc"}), true);
    Locked([&] { return view->Clear(); });
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Modified());
    EXPECT_EQ(Locked([&] { return view->StatBarSymbol(); }), "自由");
    EXPECT_EQ(Locked([&] { return view->DefaultStatBarStr(); }), "自由編集モード");
}

} // namespace
