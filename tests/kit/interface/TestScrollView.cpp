/*
 * These tests check how a scroll view lays out its target and bars, and how the bars and the
 * target keep each other in step. The layout test works without a window; the others build a shown
 * window and drive it with synthetic wheel, click and drag input. Input is handled by the window,
 * so results are read after it has gone idle and under its lock. The lock must be released before
 * waiting, or the window could not do its work.
 */
#include <gtest/gtest.h>

#include <interface/ScrollBar.h>
#include <interface/ScrollView.h>
#include <interface/Window.h>
#include <harness/Harness.h>

#include "ListTestSupport.h"

using namespace kit::harness;
using test::RowItem;

namespace {

// Edges are inclusive, so the default frame is 100 by 50 px and shows five rows. The caller owns
// the list until it is given to a scroll view.
BListView* make_list(int32 rows, BRect frame = BRect(10, 10, 109, 59))
{
    auto* list = new BListView(frame, "list", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL_SIDES);
    for (int32 i = 0; i < rows; i++)
        list->AddItem(new RowItem(10));
    return list;
}

// A window with a list of rows of 10 px in a fancy scroll view with both bars.
// The list shows 100 by 50 px at 2, 2 of the scroll view, which sits at 8, 8.
struct ScrolledList {
    explicit ScrolledList(int32 rows)
    {
        window = new BWindow(BRect(100, 100, 299, 199), "Scroll", B_TITLED_WINDOW, 0);
        list = make_list(rows);
        scroll = new BScrollView("scroll", list, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true);
        window->AddChild(scroll);
        window->Show();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }
    ~ScrolledList()
    {
        // Quit needs the lock and takes the views down with the window, so neither the list nor
        // the scroll view is deleted here.
        if (window->Lock())
            window->Quit();
    }
    float Value()
    {
        // Waiting comes before locking, so input sent just before has taken effect. The call also
        // compares the list's scroll position with the bar, so a test that swaps the target must
        // update the list member first.
        EXPECT_EQ(wait_for_idle(), B_OK);
        window->Lock();
        float value = scroll->ScrollBar(B_VERTICAL)->Value();
        EXPECT_EQ(list->Bounds().top, value) << "the target follows its bar";
        window->Unlock();
        return value;
    }
    void SetValue(float value)
    {
        window->Lock();
        scroll->ScrollBar(B_VERTICAL)->SetValue(value);
        window->Unlock();
    }

    BWindow* window;
    BListView* list;
    BScrollView* scroll;
};

} // namespace

TEST(ScrollView, WrapsItsTargetInTheBorderAndTheBars)
{
    // The list's frame 10, 10, 109, 59 grows by the border, 2 px for fancy and 1 for plain, and by
    // 14 px for a bar. Fancy with both bars gives 10 - 2 = 8, 109 + 14 + 2 = 125 and 59 + 14 + 2 =
    // 75.
    struct Case {
        border_style border;
        bool horizontal, vertical;
        BRect frame;
    } cases[] = {
        {B_FANCY_BORDER, true, true, BRect(8, 8, 125, 75)},
        {B_PLAIN_BORDER, true, true, BRect(9, 9, 124, 74)},
        {B_NO_BORDER, false, true, BRect(10, 10, 123, 59)},
        {B_FANCY_BORDER, false, false, BRect(8, 8, 111, 61)},
    };
    for (const Case& c : cases) {
        BListView* list = make_list(3);
        BScrollView scroll("scroll", list, B_FOLLOW_ALL_SIDES, 0, c.horizontal, c.vertical, c.border);
        // The left edge moved out by the border's width, so this is also where the list starts
        // inside the scroll view: 10 - 8 = 2.
        float inset = 10 - c.frame.left;
        EXPECT_EQ(scroll.Frame(), c.frame) << c.border;
        EXPECT_EQ(list->Parent(), &scroll);
        EXPECT_EQ(list->Frame(), BRect(inset, inset, inset + 99, inset + 49)) << c.border;
        EXPECT_EQ(scroll.ScrollBar(B_VERTICAL) != nullptr, c.vertical);
        EXPECT_EQ(scroll.ScrollBar(B_HORIZONTAL) != nullptr, c.horizontal);
        if (BScrollBar* bar = scroll.ScrollBar(B_VERTICAL)) {
            // The bar touches the list's right edge and is as high as the list, which leaves the
            // corner free.
            EXPECT_EQ(bar->Frame(), BRect(inset + 100, inset, inset + 113, inset + 49));
            EXPECT_EQ(list->ScrollBar(B_VERTICAL), bar);
            EXPECT_EQ(bar->Target(), list);
        }
        if (BScrollBar* bar = scroll.ScrollBar(B_HORIZONTAL))
            EXPECT_EQ(bar->Frame(), BRect(inset, inset + 50, inset + 99, inset + 63));
    }
}

TEST(ScrollView, RangeAndProportionFollowTheContent)
{
    ScrolledList s(20);
    s.window->Lock();
    BScrollBar* bar = s.scroll->ScrollBar(B_VERTICAL);
    // The range starts at -1 so that a GetRange that writes nothing fails the checks.
    float min = -1, max = -1, small = 0, big = 0;
    bar->GetRange(&min, &max);
    bar->GetSteps(&small, &big);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 150) << "200 px of rows, 50 show";
    EXPECT_FLOAT_EQ(bar->Proportion(), 0.25f);
    EXPECT_EQ(small, 10);
    // A big step is the visible 50 px less one row of 10, so one row stays in view.
    EXPECT_EQ(big, 40);
    // The bar goes to its end first, so that losing rows forces the value back.
    bar->SetValue(150);
    // RemoveItem hands the row back to the caller, hence the delete. The cast picks the overload
    // that takes an index, since a plain 0 could also be a null pointer.
    for (int32 i = 0; i < 15; i++)
        delete s.list->RemoveItem(int32(0));
    s.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    s.window->Lock();
    bar->GetRange(&min, &max);
    EXPECT_EQ(max, 0) << "five rows fit";
    EXPECT_EQ(bar->Value(), 0) << "the value stays within the range";
    EXPECT_EQ(s.list->Bounds().top, 0);
    s.window->Unlock();

    // Growing the window grows the list, which shows more of itself.
    s.window->Lock();
    for (int32 i = 0; i < 15; i++)
        s.list->AddItem(new RowItem(10));
    s.window->Unlock();
    // The window grows by 50 px in height, and the list with it to 100 px. With 200 px of rows
    // again, 100 remain to scroll and half the content shows.
    resize_window(s.window, 199, 149);
    ASSERT_EQ(wait_for_idle(), B_OK);
    s.window->Lock();
    bar->GetRange(&min, &max);
    EXPECT_EQ(max, 100);
    EXPECT_FLOAT_EQ(bar->Proportion(), 0.5f);
    s.window->Unlock();
}

TEST(ScrollView, TheWheelScrollsByThreeRowsANotch)
{
    ScrolledList s(100);
    // A notch is three small steps of 10 px. The range ends at 1000 - 50 = 950, and larger turns
    // stop at either end: 90 - 300 gives 0.
    scroll_wheel(s.window, BPoint(50, 30), 1);
    EXPECT_EQ(s.Value(), 30);
    scroll_wheel(s.window, BPoint(115, 30), 2);
    EXPECT_EQ(s.Value(), 90) << "over the bar too";
    scroll_wheel(s.window, BPoint(50, 30), -10);
    EXPECT_EQ(s.Value(), 0);
    scroll_wheel(s.window, BPoint(50, 30), 1000);
    EXPECT_EQ(s.Value(), 950);
    scroll_wheel(s.window, BPoint(190, 90), 1);
    EXPECT_EQ(s.Value(), 950) << "outside the scroll view nothing moves";
}

TEST(ScrollView, ArrowsTrackAndThumbMoveTheValue)
{
    // The vertical bar lies at x 110..123, y 10..59 of the window; its arrows
    // are 14 px squares at both ends, the track 22 px between them.
    ScrolledList s(100);
    click(s.window, BPoint(116, 56));
    EXPECT_EQ(s.Value(), 10) << "down arrow: one small step";
    click(s.window, BPoint(116, 12));
    EXPECT_EQ(s.Value(), 0) << "up arrow";
    // At value 0 the thumb covers y 24..33, so y 40 hits the track beneath it.
    click(s.window, BPoint(116, 40));
    EXPECT_EQ(s.Value(), 40) << "track below the thumb: one big step";

    s.SetValue(0);
    // The thumb is 10 px (the least) at the top of the track; 12 px of travel
    // cover the range of 950.
    mouse_down(s.window, BPoint(116, 28));
    mouse_move(s.window, BPoint(116, 34), B_PRIMARY_MOUSE_BUTTON);
    EXPECT_EQ(s.Value(), 475);
    mouse_move(s.window, BPoint(190, 90), B_PRIMARY_MOUSE_BUTTON);
    EXPECT_EQ(s.Value(), 950) << "the drag goes on outside the bar and stops at the end";
    mouse_up(s.window, BPoint(190, 90));
    // This is the height of the first press, so a drag still going on would bring the value back
    // to 0.
    mouse_move(s.window, BPoint(116, 28));
    EXPECT_EQ(s.Value(), 950) << "released: moves do nothing";
}

TEST(ScrollView, SetTargetSwapsTheViewAndKeepsTheOldOne)
{
    ScrolledList s(100);
    // A position other than 0 shows that the old list keeps its own while the new one starts at
    // the top.
    s.SetValue(200);
    // Ten rows make 100 px, of which 50 can be scrolled, enough for the 30 px of one notch. The
    // odd frame shows that SetTarget resizes the view.
    BListView* other = make_list(10, BRect(0, 0, 20, 20));
    s.window->Lock();
    BListView* old = s.list;
    s.scroll->SetTarget(other);
    s.list = other;
    EXPECT_EQ(old->Parent(), nullptr) << "taken out";
    EXPECT_EQ(old->Window(), nullptr);
    EXPECT_EQ(old->ScrollBar(B_VERTICAL), nullptr);
    EXPECT_EQ(old->CountItems(), 100) << "not deleted";
    EXPECT_EQ(s.scroll->Target(), other);
    EXPECT_EQ(other->Parent(), s.scroll);
    EXPECT_EQ(other->Frame(), BRect(2, 2, 101, 51)) << "fitted into the target's place";
    EXPECT_EQ(s.scroll->ScrollBar(B_VERTICAL)->Target(), other);
    EXPECT_EQ(s.scroll->ScrollBar(B_HORIZONTAL)->Target(), other);
    s.window->Unlock();
    EXPECT_EQ(s.Value(), 0);
    scroll_wheel(s.window, BPoint(50, 30), 1);
    EXPECT_EQ(s.Value(), 30) << "the bars scroll the new target, whose range they take";
    s.window->Lock();
    EXPECT_EQ(old->Bounds().top, 200) << "the old target stays where it was";
    // Putting the old list back returns it to the window's care and releases the other one, which
    // the test then has to delete itself.
    s.scroll->SetTarget(old);
    s.window->Unlock();
    delete other;
}
