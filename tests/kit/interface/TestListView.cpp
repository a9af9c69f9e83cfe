/*
 * Drives a BListView in a window with synthetic keys and clicks, and checks its selection, its
 * messages, the frames of its rows and what it draws. ListFixture supplies the window, the list
 * and the rows. Sent hands back the messages that arrived since it was last called, so a test can
 * tie them to one action. The tests lock the window while they touch the fixture's list directly,
 * and unlock it before they send input, wait for idle or ask Sent or Selection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <interface/Font.h>
#include <interface/StringItem.h>
#include <interface/Window.h>
#include <harness/Harness.h>

#include "ListTestSupport.h"

using namespace kit::harness;
using test::ListFixture;
using test::RowItem;
using test::kInvoked;
using test::kSelected;

TEST(ListView, KeysMoveTheSelectionAndEnterInvokes)
{
    // Ten rows of 10 px in a view 50 px high: a page is five rows.
    ListFixture f(10);
    // Each step starts from the selection the one before left. Moves past an end stop there: Page
    // Down goes from 0 to 5, then 10 is held to 9, Page Up gives 4, and then -1 is held to 0.
    struct Step {
        int32 key;
        int32 selected;
    } steps[] = {
        {B_DOWN_ARROW, 0}, {B_DOWN_ARROW, 1}, {B_END, 9}, {B_DOWN_ARROW, 9}, {B_UP_ARROW, 8},
        {B_HOME, 0}, {B_UP_ARROW, 0}, {B_PAGE_DOWN, 5}, {B_PAGE_DOWN, 9}, {B_PAGE_UP, 4},
        {B_PAGE_UP, 0},
    };
    // -1 stands for no selection, the state of a new list, so the first Down counts as a change
    // and must send a message.
    int32 previous = -1;
    for (const Step& step : steps) {
        press_key(f.window, step.key);
        EXPECT_EQ(f.Selection(), step.selected) << "key " << step.key;
        auto sent = f.Sent();
        if (step.selected == previous) {
            EXPECT_TRUE(sent.empty()) << "no change, no message, key " << step.key;
        } else {
            ASSERT_EQ(sent.size(), 1u) << "key " << step.key;
            EXPECT_EQ(sent[0].what, kSelected);
            EXPECT_EQ(sent[0].indices, std::vector<int32>{step.selected});
        }
        previous = step.selected;
    }
    // The steps ended on row 0, so Down selects row 1 and Enter invokes that row: two messages in
    // this order.
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_ENTER);
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].what, kInvoked);
    EXPECT_EQ(sent[1].indices, std::vector<int32>{1});

    press_key(f.window, 'x');
    press_key(f.window, B_BACKSPACE);
    EXPECT_EQ(f.Selection(), 1) << "other keys leave the selection alone";
    EXPECT_TRUE(f.Sent().empty());
}

TEST(ListView, KeysScrollTheSelectionIntoView)
{
    ListFixture f(100);
    press_key(f.window, B_END);
    ASSERT_EQ(wait_for_idle(), B_OK);
    f.window->Lock();
    // Rows 0 to 99 take y 0 to 999, so after End the 50 px view should show 950 to 999, with no
    // gap below the last row.
    EXPECT_EQ(f.list->Bounds().bottom, f.list->ItemFrame(99).bottom);
    f.window->Unlock();
    press_key(f.window, B_HOME);
    ASSERT_EQ(wait_for_idle(), B_OK);
    f.window->Lock();
    EXPECT_EQ(f.list->Bounds().top, 0);
    f.window->Unlock();
}

TEST(ListView, IndexOutsideTheListSelectsNothing)
{
    ListFixture f(3);
    // With three rows, -1 and 3 are the nearest indices outside the list on either side.
    for (int32 index : {-1, 3, 1000, -5}) {
        f.window->Lock();
        // Row 1 is selected anew in each round so that the bad index has a selection to clear.
        f.list->Select(1);
        f.list->Select(index);
        EXPECT_EQ(f.list->CurrentSelection(), -1) << index;
        EXPECT_FALSE(f.list->IsItemSelected(1)) << index;
        // Nothing is checked about this call beyond its returning normally for a row that does not
        // exist.
        f.list->InvalidateItem(index);
        EXPECT_FALSE(f.list->ItemFrame(index).IsValid()) << index;
        EXPECT_EQ(f.list->ItemAt(index), nullptr);
        EXPECT_EQ(f.list->RemoveItem(index), nullptr);
        f.window->Unlock();
    }
    f.window->Lock();
    // The pointers are collected first because the list cannot give them back once it is emptied.
    // MakeEmpty leaves the items to the caller, who deletes them after the list has let go.
    std::vector<BListItem*> items;
    for (int32 i = 0; i < f.list->CountItems(); i++)
        items.push_back(f.list->ItemAt(i));
    f.list->MakeEmpty();
    for (BListItem* item : items)
        delete item;
    f.list->Select(0);
    EXPECT_EQ(f.list->CurrentSelection(), -1);
    f.window->Unlock();
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_ENTER);
    EXPECT_EQ(f.Selection(), -1);
}

TEST(ListView, RowsTileExactlyAndHitTestsFindThem)
{
    ListFixture f(0);
    f.window->Lock();
    for (float height : {10.0f, 7.0f, 13.0f})
        f.list->AddItem(new RowItem(height));
    // Frames include their bottom pixel, so the next row starts at bottom + 1. Heights 10, 7 and
    // 13 give rows at 0 to 9, 10 to 16 and 17 to 29, and top ends at 30.
    float top = 0;
    for (int32 i = 0; i < 3; i++) {
        BRect frame = f.list->ItemFrame(i);
        EXPECT_EQ(frame.top, top) << i;
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.right, f.list->Bounds().right) << "as wide as the view";
        EXPECT_EQ(f.list->IndexOf(frame.LeftTop()), i);
        EXPECT_EQ(f.list->IndexOf(frame.RightBottom()), i);
        top = frame.bottom + 1;
    }
    EXPECT_EQ(top, 30);
    EXPECT_EQ(f.list->IndexOf(BPoint(5, 30)), -1) << "below the last row";
    EXPECT_EQ(f.list->IndexOf(BPoint(5, -1)), -1);

    // Inserting and removing moves the rows below.
    RowItem* first = static_cast<RowItem*>(f.list->ItemAt(0));
    // The 5 px row takes y 0 to 4 and pushes the old first row to index 1 and y 5.
    f.list->AddItem(new RowItem(5), 0);
    EXPECT_EQ(f.list->IndexOf(first), 1);
    EXPECT_EQ(f.list->ItemFrame(1).top, 5);
    // RemoveItem with an index returns the item, while RemoveItem with a pointer tells whether it
    // was found. Both leave the item to the caller to delete. The 7 px row is then first, at 0 to
    // 6.
    delete f.list->RemoveItem(int32(0));
    EXPECT_TRUE(f.list->RemoveItem(first));
    EXPECT_EQ(f.list->ItemFrame(0).top, 0);
    EXPECT_EQ(f.list->ItemFrame(0).bottom, 6);
    delete first;
    f.window->Unlock();
}

TEST(ListView, ItemHeightComesFromTheFont)
{
    BFont font(be_plain_font);
    font.SetSize(20);
    font_height height;
    font.GetHeight(&height);
    BListView list(BRect(0, 0, 99, 99), "list");
    // The font is set before the item is added, and the item's height is expected to follow it.
    // This list is in no window, so no lock is needed.
    list.SetFont(&font);
    auto* item = new BStringItem("歌詞 text");
    list.AddItem(item);
    EXPECT_EQ(item->Height(), std::ceil(height.ascent + height.descent + height.leading));
    EXPECT_GT(item->Height(), 20);
    // A frame's Height is the distance between its edge pixels, one less than the number of pixel
    // rows.
    EXPECT_EQ(list.ItemFrame(0).Height() + 1, item->Height());
}

TEST(ListView, SelectionFollowsInsertsAndRemovals)
{
    ListFixture f(5);
    f.window->Lock();
    // The selection sticks to the item, not the index: an insert above moves it from 3 to 4, and a
    // removal above moves it back to 3.
    f.list->Select(3);
    f.list->AddItem(new RowItem, 0);
    EXPECT_EQ(f.list->CurrentSelection(), 4);
    delete f.list->RemoveItem(int32(1));
    EXPECT_EQ(f.list->CurrentSelection(), 3);
    f.window->Unlock();
    // Drops the messages so far, so that what is read next comes from removing the selected row.
    f.Sent();
    f.window->Lock();
    delete f.list->RemoveItem(int32(3));
    EXPECT_EQ(f.list->CurrentSelection(), -1);
    f.window->Unlock();
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u) << "losing the selected row is a change";
    EXPECT_TRUE(sent[0].indices.empty());
}

TEST(ListView, ClickSelectsAndDoubleClickInvokes)
{
    ListFixture f(4);
    // y 25 falls in row 2, which covers 20 to 29. The second click at the same point makes a
    // double click, which invokes the row without reporting the selection again.
    click(f.window, BPoint(20, 25));
    EXPECT_EQ(f.Selection(), 2);
    click(f.window, BPoint(20, 25));
    auto sent = f.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].what, kSelected);
    EXPECT_EQ(sent[1].what, kInvoked);
    EXPECT_EQ(sent[1].indices, std::vector<int32>{2});

    // Four rows end at y 39, so 45 is inside the view but on no row.
    click(f.window, BPoint(20, 45));
    EXPECT_EQ(f.Selection(), 2) << "a click below the rows changes nothing";
}

TEST(ListView, MultipleSelectionTakesShiftRangesAndCtrlToggles)
{
    ListFixture f(6, 8, B_MULTIPLE_SELECTION_LIST);
    // Rows are 8 px high, so y 4, 28, 12 and 44 hit rows 0, 3, 1 and 5. Shift selects 0 to 3, then
    // the toggles take out 1 and add 5, which leaves 0, 2, 3 and 5.
    click(f.window, BPoint(5, 4));
    set_modifiers(B_SHIFT_KEY);
    click(f.window, BPoint(5, 28));
    set_modifiers(B_COMMAND_KEY | B_CONTROL_KEY);
    click(f.window, BPoint(5, 12));
    click(f.window, BPoint(5, 44));
    set_modifiers(0);
    ASSERT_EQ(wait_for_idle(), B_OK);
    f.window->Lock();
    std::vector<int32> selected;
    // CurrentSelection(n) gives the n-th selected row and a negative value past the last, which
    // ends the loop.
    for (int32 n = 0; f.list->CurrentSelection(n) >= 0; n++)
        selected.push_back(f.list->CurrentSelection(n));
    f.window->Unlock();
    EXPECT_EQ(selected, (std::vector<int32>{0, 2, 3, 5}));

    press_key(f.window, B_ENTER);
    auto sent = f.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().what, kInvoked);
    EXPECT_EQ(sent.back().indices, (std::vector<int32>{0, 2, 3, 5}));
}

TEST(ListView, DrawsOnlyTheRowsThatShow)
{
    ListFixture f(100000, 10);
    f.window->Lock();
    EXPECT_LE(f.draws, 6) << "a 50 px view shows five rows";
    f.draws = 0;
    f.list->Select(99999);
    f.list->ScrollToSelection();
    auto* last = static_cast<RowItem*>(f.list->ItemAt(99999));
    // The lock is let go before waiting, so that the window can draw the rows it scrolled to.
    f.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    f.window->Lock();
    EXPECT_LE(f.draws, 12);
    // Row 99999 starts at 99999 * 10 = 999990. A float still holds whole numbers of this size
    // exactly.
    EXPECT_EQ(last->lastFrame, BRect(0, 999990, 99, 999999));
    EXPECT_TRUE(last->lastComplete);
    f.window->Unlock();
    // Selected rows draw red in this fixture, the others blue.
    rgb_color selected = pixel_at(f.window, BPoint(50, 45));
    rgb_color plain = pixel_at(f.window, BPoint(50, 35));
    EXPECT_EQ(selected.red, 200);
    EXPECT_EQ(plain.blue, 200);
}

// A row whose text is far too long to shape whole shows its start at once and
// follows the selection like any other.
TEST(ListView, ARowOfAVeryLongTextShowsItsStart)
{
    std::string line;
    while (line.size() < 32 * 1024 * 1024)
        line += "lyrics 歌 that never end ";
    ListFixture f(0, 10, B_SINGLE_SELECTION_LIST, BRect(0, 0, 199, 59));
    f.window->Lock();
    f.list->AddItem(new BStringItem("short"));
    f.list->AddItem(new BStringItem(line.c_str()));
    f.list->AddItem(new BStringItem("after"));
    f.list->Select(0);
    const BRect longRow = f.list->ItemFrame(1);
    f.window->Unlock();
    key_down(f.window, B_DOWN_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.Selection(), 1);
    const rgb_color highlight = ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
    // Counts pixels in the long row that differ from the highlight colour, or with inked false
    // those that equal it. The right edge is left out, the bottom row of pixels is included.
    auto count = [&](float left, float right, bool inked) {
        int32 found = 0;
        for (float x = left; x < right; x++)
            for (float y = longRow.top; y <= longRow.bottom; y++)
                found += (pixel_at(f.window, BPoint(x, y)) != highlight) == inked;
        return found;
    };
    EXPECT_GT(count(0, 50, true), 0) << "the text's start shows";
    EXPECT_GT(count(0, 50, false), 0) << "the row shows as selected";
    EXPECT_GT(count(150, 200, true), 0) << "the text runs on to the row's right edge";
}
