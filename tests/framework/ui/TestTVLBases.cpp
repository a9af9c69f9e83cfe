/*
 * Drives the base window, the base view and the shortcut filter with simulated input and compares
 * what they report. GestureView logs the hooks and keys it gets, and ShownBase makes one the main
 * child of a shown window. Input is handled on the window's thread, so the tests wait until all is
 * idle before they take the log. Taking it also empties it, so each comparison covers only the
 * input since the last one.
 */
#include <gtest/gtest.h>
#include <interface/InterfaceDefs.h>
#include <harness/Harness.h>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ui/SCFilter.h"
#include "framework/ui/TVLWin.h"
#include "framework/ui/TVLView.h"

using namespace kit::harness;

namespace {

// Writes down every gesture hook it is given, and every key it gets.
class GestureView : public TTVLView {
public:
    explicit GestureView(BRect frame)
        : TTVLView(frame, "GestureView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE)
    {
    }

    void MouseClickLeftDouble(BPoint) override { Note("ClickLeftDouble"); }
    void MouseClickLeftSingle(BPoint) override { Note("ClickLeftSingle"); }
    void MouseClickRightDouble(BPoint) override { Note("ClickRightDouble"); }
    void MouseClickRightSingle(BPoint) override { Note("ClickRightSingle"); }
    void MouseDownLeft(BPoint) override { Note("DownLeft"); }
    void MouseDownRight(BPoint) override { Note("DownRight"); }
    void MouseDragLeft(BPoint) override { Note("DragLeft"); }
    void MouseDragRight(BPoint) override { Note("DragRight"); }
    void KeyDown(const char* bytes, int32) override { Note(std::string("Key ") + bytes); }

    std::vector<std::string> Take()
    {
        std::lock_guard lock(fLock);
        // Returns the log and leaves an empty one in a single step under the lock, so no entry is
        // lost or reported twice.
        return std::exchange(fLog, {});
    }

private:
    void Note(const std::string& what)
    {
        std::lock_guard lock(fLock);
        fLog.push_back(what);
    }

    std::mutex fLock;
    std::vector<std::string> fLog;
};

// A base window with a gesture view filling it, shown; quit when the test ends.
struct ShownBase {
    explicit ShownBase(BRect frame = BRect(100, 100, 349, 174))
        : window(new TTVLWin(frame, "Base", B_TITLED_WINDOW, 0)),
          view(new GestureView(window->Bounds()))
    {
        window->AddMainChild(view);
        window->Show();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }
    ~ShownBase()
    {
        // Quit needs the lock and deletes the window with the views attached to it, so neither
        // pointer is deleted here.
        if (window->Lock())
            window->Quit();
    }
    bool Hidden()
    {
        window->Lock();
        bool hidden = window->IsHidden();
        window->Unlock();
        return hidden;
    }

    // Declared before view, because members are initialized in this order and view takes its frame
    // from the window's bounds.
    TTVLWin* window;
    GestureView* view;
};

TEST(TVLWin, TheCloseBoxHidesTheWindowAndAppearBringsItBack)
{
    ShownBase base;
    // The window was created with flags of 0, so the base class must have added this one itself.
    EXPECT_NE(base.window->Flags() & B_ASYNCHRONOUS_CONTROLS, 0u);
    close_window(base.window);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_TRUE(base.Hidden());
    EXPECT_EQ(find_window("Base"), base.window);
    // Closes the window while it is already hidden. Calls to Hide add up in a BWindow, so a second
    // one would need a second Show.
    close_window(base.window);
    ASSERT_EQ(wait_for_idle(), B_OK);

    // One Appear is enough: the second close did not hide it twice.
    base.window->Lock();
    base.window->Appear();
    base.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_FALSE(base.Hidden());
    base.window->Lock();
    // On a window that is already visible, Appear must neither hide it nor leave it inactive.
    base.window->Appear();
    EXPECT_FALSE(base.window->IsHidden());
    EXPECT_TRUE(base.window->IsActive());
    // A direct request, as the application makes it while shutting down, is granted.
    EXPECT_TRUE(base.window->QuitRequested());
    base.window->Unlock();
}

TEST(TVLWin, SetPosKeepsTheWindowOnTheScreen)
{
    set_screen_frame(BRect(0, 0, 1023, 767));
    // 250 wide and 75 high. Without a given position it is centred: (1023 - 250) / 2 = 386.5 and
    // (767 - 75) / 2 = 346. Positions too far right or down are pulled back to 5 pixels before the
    // edge, 1023 - 250 - 5 = 768 and 767 - 75 - 5 = 687, and negative ones become 0.
    ShownBase base(BRect(10, 10, 260, 85));
    struct Case {
        bool given;
        BPoint where;
        BPoint expected;
    } cases[] = {
        {false, BPoint(), BPoint(386.5, 346)},
        {true, BPoint(2000, -10), BPoint(768, 0)},
        {true, BPoint(-40, 900), BPoint(0, 687)},
        {true, BPoint(100, 100), BPoint(100, 100)},
    };
    for (const Case& c : cases) {
        base.window->Lock();
        BPoint used = base.window->SetPos(c.given, c.where);
        base.window->Unlock();
        EXPECT_EQ(used, c.expected) << c.where.x << "," << c.where.y;
        EXPECT_EQ(base.window->Frame().LeftTop(), c.expected);
    }
}

TEST(TVLWin, KeysThatReachTheWindowGoToTheMainChild)
{
    ShownBase base;
    // No view has been given the focus, so the key goes to the window itself.
    press_key(base.window, "q");
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(base.view->Take(), std::vector<std::string>{"Key q"});
}

struct Gesture {
    const char* name;
    // Offsets from the point of the press, not from the previous move; the button is released at
    // the last one.
    std::vector<BPoint> moves;
    uint32 buttons;
    std::vector<std::string> expected;
};

void perform(BWindow* window, const Gesture& gesture)
{
    BPoint start(50, 30);
    mouse_down(window, start, gesture.buttons);
    for (BPoint move : gesture.moves)
        mouse_move(window, start + move, gesture.buttons);
    mouse_up(window, start + (gesture.moves.empty() ? BPoint() : gesture.moves.back()));
    ASSERT_EQ(wait_for_idle(), B_OK);
}

TEST(TVLView, ClicksPressesAndDragsAreToldApart)
{
    // The second press of a double click reports only the double click, with no press before it. A
    // third click of the same button reports its press but no click, while a click of the other
    // button after a double click counts as a first one.
    ShownBase base;
    // In order: each gesture follows the one before, as the user makes them.
    const Gesture gestures[] = {
        {"left click", {}, B_PRIMARY_MOUSE_BUTTON, {"DownLeft", "ClickLeftSingle"}},
        {"second click", {}, B_PRIMARY_MOUSE_BUTTON, {"ClickLeftDouble"}},
        {"right after a double click", {}, B_SECONDARY_MOUSE_BUTTON,
            {"DownRight", "ClickRightSingle"}},
        {"right double click", {}, B_SECONDARY_MOUSE_BUTTON, {"ClickRightDouble"}},
        {"third right click", {}, B_SECONDARY_MOUSE_BUTTON, {"DownRight"}},
    };
    for (const Gesture& gesture : gestures) {
        perform(base.window, gesture);
        EXPECT_EQ(base.view->Take(), gesture.expected) << gesture.name;
    }
}

TEST(TVLView, AMoveOfMoreThanTheSquareRootOfTenPixelsIsADrag)
{
    ShownBase base;
    // The squared distance from the press is compared with 10. (3, 1) gives 9 + 1 = 10, which is
    // not more and stays a click; (3, 2) gives 13 and (0, -4) gives 16, both drags. The move to
    // (1, 1) gives only 2 and reports nothing. Two buttons together or the middle one report
    // nothing, whatever the distance.
    const Gesture gestures[] = {
        {"3 right, 1 down", {BPoint(3, 1)}, B_PRIMARY_MOUSE_BUTTON,
            {"DownLeft", "ClickLeftSingle"}},
        {"3 right, 2 down", {BPoint(1, 1), BPoint(3, 2)}, B_SECONDARY_MOUSE_BUTTON,
            {"DownRight", "DragRight"}},
        {"left drag", {BPoint(0, -4)}, B_PRIMARY_MOUSE_BUTTON, {"DownLeft", "DragLeft"}},
        {"a chord", {}, B_PRIMARY_MOUSE_BUTTON | B_SECONDARY_MOUSE_BUTTON, {}},
        {"the middle button", {BPoint(9, 9)}, B_TERTIARY_MOUSE_BUTTON, {}},
    };
    for (const Gesture& gesture : gestures) {
        perform(base.window, gesture);
        EXPECT_EQ(base.view->Take(), gesture.expected) << gesture.name;
        // Far enough apart in time never to count as a double click.
        snooze(600000);
    }
}

TEST(TVLView, AMouseDownWithoutAPressFollowsNothing)
{
    ShownBase base;
    base.window->Lock();
    // Called directly, with no button held and no mouse message behind it, so there is no button
    // to report a press for.
    base.view->MouseDown(BPoint(5, 5));
    base.window->Unlock();
    EXPECT_TRUE(base.view->Take().empty());
}

TEST(SCFilter, ShortcutKeysGoToTheWindowAndTypingToTheFocusView)
{
    ShownBase base;
    base.window->Lock();
    base.window->AddCommonFilter(new TSCFilter);
    auto* focus = new GestureView(BRect(0, 0, 9, 9));
    // The focus view sits inside the main child but keeps its own log, so the two logs show which
    // way each key went. It has to be attached to the window before it can take the focus.
    base.view->AddChild(focus);
    focus->MakeFocus();
    base.window->Unlock();

    press_key(base.window, "a");
    press_key(base.window, "k", B_CONTROL_KEY);
    press_key(base.window, B_ESCAPE);
    press_key(base.window, B_ENTER);
    // Function keys send the same byte, 0x10, so the log shows that one was pressed but not which.
    press_function_key(base.window, B_F2_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(focus->Take(), std::vector<std::string>{"Key a"});
    // The window hands what it got to its main child.
    EXPECT_EQ(base.view->Take(),
        (std::vector<std::string>{"Key k", "Key \x1b", "Key \n", "Key \x10"}));
}

} // namespace
