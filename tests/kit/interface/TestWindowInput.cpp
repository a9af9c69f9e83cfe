/*
 * Sends key and mouse input to windows through kit::harness and checks which view receives it, in
 * what order and with what values. Input is queued and handled on the window's thread, where a
 * RecordingView logs each hook as a line of text that the tests compare. A view's log begins with
 * the lines AttachedToWindow, AllAttached and Activated from being shown, so input shows up from
 * the fourth line on. Pointer positions are given in window coordinates and reach a view in its
 * own.
 */
#include <gtest/gtest.h>

#include <app/AppDefs.h>
#include <app/MessageFilter.h>
#include <interface/InterfaceDefs.h>

#include "WindowTestSupport.h"

using namespace kit::harness;
using test::RecordingView;
using test::ShownWindow;
using Log = std::vector<std::string>;

namespace {

// The window comes back hidden and unlocked, with a content area of 200 by 100 pixels, so a test
// can add views before showing it.
BWindow* make_window(const char* title)
{
    return new BWindow(BRect(100, 100, 299, 199), title, B_TITLED_WINDOW, 0);
}

} // namespace

TEST(WindowInput, KeysReachTheFocusViewWithBytesAndModifiers)
{
    BWindow* window = make_window("Keys");
    auto* other = new RecordingView(BRect(0, 0, 49, 49), "other");
    auto* focus = new RecordingView(BRect(50, 0, 99, 49), "focus");
    window->AddChild(other);
    window->AddChild(focus);
    ShownWindow shown(window);

    press_key(window, "x");
    // With no focus view the key is dropped: neither view gets it, not even the one that becomes
    // the focus next.
    EXPECT_EQ(shown.Log(focus).size(), 3u) << "attach hooks only: no focus yet";

    window->Lock();
    focus->MakeFocus();
    EXPECT_TRUE(focus->IsFocus());
    EXPECT_EQ(window->CurrentFocus(), focus);
    window->Unlock();

    struct Case {
        const char* typed;
        uint32 modifiers;
        const char* bytes;
        // The character without its modifiers, so Shift+A still gives 'a'. For text beyond ASCII
        // it is the code point: 歌 is typed as three UTF-8 bytes but expected here as the single
        // value 0x6b4c.
        int32 rawChar;
    } cases[] = {
        {"a", 0, "a", 'a'},
        {"A", B_SHIFT_KEY, "A", 'a'},
        {"歌", 0, "歌", 0x6b4c},
        {" ", B_OPTION_KEY, " ", ' '},
    };
    for (const Case& c : cases) {
        press_key(window, c.typed, c.modifiers);
        Log log = shown.Log(focus);
        EXPECT_EQ(log.back(), std::string("KeyDown ") + c.bytes);
        window->Lock();
        EXPECT_EQ(focus->modifiers, int32(c.modifiers)) << c.typed;
        EXPECT_EQ(focus->rawChar, c.rawChar) << c.typed;
        window->Unlock();
        // The free function reports the display's last known modifiers and must agree with what
        // the view saw in the message.
        EXPECT_EQ(modifiers(), c.modifiers);
    }

    press_key(window, B_ESCAPE);
    EXPECT_EQ(shown.Log(focus).back(), "KeyDown \x1b");
    window->Lock();
    EXPECT_EQ(focus->key, 0x01);
    window->Unlock();
    EXPECT_EQ(shown.Log(other).size(), 3u) << "keys never go to a view without focus";
}

TEST(WindowInput, CommandShortcutsAreSentInsteadOfTyped)
{
    BWindow* window = make_window("Shortcuts");
    auto* focus = new RecordingView(BRect(0, 0, 99, 99), "focus");
    window->AddChild(focus);
    class Counter : public BHandler {
    public:
        void MessageReceived(BMessage* message) override { count += message->what == 'SAVE'; }
        int count = 0;
    };
    auto* counter = new Counter;
    window->Lock();
    window->AddHandler(counter);
    // The Command key is implied, so 0 means no further modifiers. The handler has to belong to
    // the window before it can be a shortcut's target, and the window takes over the message.
    window->AddShortcut('s', 0, new BMessage('SAVE'), counter);
    focus->MakeFocus();
    window->Unlock();
    ShownWindow shown(window);

    // Four presses, four outcomes: the shortcut sends SAVE, the plain s is typed, c becomes the
    // window's built-in copy message to the focus view, and s with Shift matches no shortcut and
    // is passed on as typing.
    press_key(window, "s", B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(window, "s", 0);
    press_key(window, "c", B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(window, "s", B_COMMAND_KEY | B_CONTROL_KEY | B_SHIFT_KEY);
    Log log = shown.Log(focus);
    window->Lock();
    EXPECT_EQ(counter->count, 1) << "Shift+Ctrl+S is another shortcut";
    EXPECT_EQ(focus->received, (std::vector<uint32>{B_COPY}));
    // The handler is taken out before it is deleted, so the window is not left with a dead one.
    window->RemoveHandler(counter);
    window->Unlock();
    delete counter;
    EXPECT_EQ(std::count(log.begin(), log.end(), "KeyDown s"), 2)
        << "typed, and the unclaimed Shift+Ctrl+S";
    EXPECT_EQ(std::count(log.begin(), log.end(), "KeyDown c"), 0);
}

TEST(WindowInput, PressDragAndReleaseArriveInOrderAtTheRightView)
{
    BWindow* window = make_window("Pointer");
    auto* left = new RecordingView(BRect(0, 0, 49, 99), "left");
    auto* right = new RecordingView(BRect(50, 0, 99, 99), "right");
    window->AddChild(left);
    window->AddChild(right);
    ShownWindow shown(window);

    mouse_move(window, BPoint(10, 10));
    mouse_move(window, BPoint(60, 10));
    mouse_down(window, BPoint(61, 12));
    mouse_move(window, BPoint(70, 20), B_PRIMARY_MOUSE_BUTTON);
    // Crossing into the other view with the button down counts as an exit from right, at 20 - 50 =
    // -30. As right did not ask to track the pointer, the release then goes to left, which lies
    // under it.
    mouse_move(window, BPoint(20, 20), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(window, BPoint(20, 20));

    Log expectedLeft{"AttachedToWindow", "AllAttached", "Activated", "MouseMoved entered 10,10",
        "MouseMoved exited 60,10", "MouseMoved entered 20,20", "MouseUp 20,20"};
    Log expectedRight{"AttachedToWindow", "AllAttached", "Activated", "MouseMoved entered 10,10",
        "MouseDown 11,12", "MouseMoved inside 20,20", "MouseMoved exited -30,20"};
    EXPECT_EQ(shown.Log(left), expectedLeft);
    EXPECT_EQ(shown.Log(right), expectedRight);
}

TEST(WindowInput, AViewTrackingThePointerGetsEveryEventUntilRelease)
{
    BWindow* window = make_window("Tracking");
    auto* left = new RecordingView(BRect(0, 0, 49, 99), "left");
    auto* right = new RecordingView(BRect(50, 0, 99, 99), "right");
    // Makes the view claim the pointer when pressed. Until the release, left hears nothing even
    // with the pointer over it, while right gets positions outside its own bounds, such as 20 - 50
    // = -30.
    right->trackOnDown = true;
    window->AddChild(left);
    window->AddChild(right);
    ShownWindow shown(window);

    mouse_down(window, BPoint(60, 10));
    mouse_move(window, BPoint(20, 10), B_PRIMARY_MOUSE_BUTTON);
    mouse_move(window, BPoint(65, 10), B_PRIMARY_MOUSE_BUTTON);
    mouse_up(window, BPoint(20, 30));
    // The tracking ended with the release, but right still counts as the view under the pointer,
    // so this move gives it an exit at -29, 30 before left is entered.
    mouse_move(window, BPoint(21, 30));

    Log expectedRight{"AttachedToWindow", "AllAttached", "Activated", "MouseDown 10,10",
        "MouseMoved exited -30,10", "MouseMoved entered 15,10", "MouseUp -30,30",
        "MouseMoved exited -29,30"};
    EXPECT_EQ(shown.Log(right), expectedRight);
    Log expectedLeft{"AttachedToWindow", "AllAttached", "Activated", "MouseMoved entered 21,30"};
    EXPECT_EQ(shown.Log(left), expectedLeft);
}

TEST(WindowInput, GetMouseWithTheQueueCheckSeesAReleaseStillQueued)
{
    for (bool checkQueue : {true, false}) {
        BWindow* window = make_window("GetMouse");
        auto* view = new RecordingView(BRect(0, 0, 99, 99), "view");
        view->getMouseOnDown = true;
        view->checkQueue = checkQueue;
        window->AddChild(view);
        ShownWindow shown(window);

        // Held locked, the window queues the whole gesture before MouseDown runs.
        window->Lock();
        mouse_down(window, BPoint(10, 10));
        mouse_up(window, BPoint(30, 30));
        mouse_move(window, BPoint(50, 50));
        window->Unlock();
        Log log = shown.Log(view);

        window->Lock();
        if (checkQueue) {
            // With the queue check GetMouse answers from the waiting release at 30, 30, not from
            // the later move. Without it the pointer's latest place counts, which is 50, 50.
            EXPECT_EQ(view->seenWhere, BPoint(30, 30));
            EXPECT_EQ(view->seenButtons, 0u);
        } else {
            EXPECT_EQ(view->seenWhere, BPoint(50, 50)) << "the pointer as it is now";
        }
        window->Unlock();
        EXPECT_EQ(std::count(log.begin(), log.end(), "MouseUp 30,30"), 1)
            << "the release is still delivered";
    }
}

TEST(WindowInput, ClicksAreCountedPerButton)
{
    class ClickView : public BView {
    public:
        ClickView() : BView(BRect(0, 0, 99, 99), "clicks", B_FOLLOW_ALL, 0) {}
        void MouseDown(BPoint) override
        {
            int32 clicks = 0, buttons = 0;
            Window()->CurrentMessage()->FindInt32("clicks", &clicks);
            Window()->CurrentMessage()->FindInt32("buttons", &buttons);
            // Packs button and count into one number: 12 is the second click of button 1, and 21
            // the first of button 2.
            seen.push_back(buttons * 10 + clicks);
        }
        std::vector<int32> seen;
    };
    BWindow* window = make_window("Clicks");
    auto* view = new ClickView;
    window->AddChild(view);
    ShownWindow shown(window);

    click(window, BPoint(5, 5));
    click(window, BPoint(6, 5));
    click(window, BPoint(6, 5), B_SECONDARY_MOUSE_BUTTON);
    click(window, BPoint(60, 60), B_SECONDARY_MOUSE_BUTTON);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // The second click is one pixel away and counts as 2. Changing the button starts again at 1
    // even on the same spot, and so does the same button pressed far away at 60, 60.
    EXPECT_EQ(view->seen, (std::vector<int32>{11, 12, 21, 21}));
    window->Unlock();
}

TEST(WindowInput, TabMovesTheFocusAmongNavigableShownViews)
{
    BWindow* window = make_window("Tabs");
    auto* first = new BView(BRect(0, 0, 9, 9), "first", B_FOLLOW_NONE, B_NAVIGABLE);
    auto* plain = new BView(BRect(10, 0, 19, 9), "plain", B_FOLLOW_NONE, 0);
    auto* box = new BView(BRect(20, 0, 59, 9), "box", B_FOLLOW_NONE, 0);
    // The focus order follows the tree in depth: first, then inner inside box. Plain and box are
    // passed over for lacking B_NAVIGABLE, hidden for not being shown.
    auto* inner = new BView(BRect(0, 0, 9, 9), "inner", B_FOLLOW_NONE, B_NAVIGABLE);
    auto* hidden = new BView(BRect(10, 0, 19, 9), "hidden", B_FOLLOW_NONE, B_NAVIGABLE);
    window->AddChild(first);
    window->AddChild(plain);
    window->AddChild(box);
    box->AddChild(inner);
    box->AddChild(hidden);
    window->Lock();
    hidden->Hide();
    first->MakeFocus();
    window->Unlock();
    ShownWindow shown(window);

    auto focus_name = [&] {
        // Waits first, so the answer reflects the key just pressed. This is EXPECT and not ASSERT
        // because a failing ASSERT returns no value, which a function returning a string cannot
        // do.
        EXPECT_EQ(wait_for_idle(), B_OK);
        window->Lock();
        std::string name = window->CurrentFocus() != nullptr ? window->CurrentFocus()->Name() : "";
        window->Unlock();
        return name;
    };
    press_key(window, B_TAB);
    EXPECT_EQ(focus_name(), "inner");
    press_key(window, B_TAB);
    EXPECT_EQ(focus_name(), "first") << "round again, past the hidden view";
    // Shift walks backwards, and from the first view that wraps round to the last one that can
    // take the focus.
    press_key(window, B_TAB, B_SHIFT_KEY);
    EXPECT_EQ(focus_name(), "inner");
    press_key(window, B_TAB, B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(focus_name(), "inner") << "Ctrl+Tab is left to the view";
}

TEST(WindowInput, ABusyWindowTakesMoreInputThanItsQueueHolds)
{
    BWindow* window = make_window("Flood");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view");
    window->AddChild(view);
    window->Lock();
    view->MakeFocus();
    window->Unlock();
    ShownWindow shown(window);

    // Holding the lock keeps the window from handling anything, so the presses pile up 50 beyond
    // the capacity of its port. A press_key that waited for room would never return, since this
    // same thread holds the lock.
    window->Lock();
    for (int32 i = 0; i < B_LOOPER_PORT_DEFAULT_CAPACITY + 50; i++)
        press_key(window, "k");
    window->Unlock();
    Log log = shown.Log(view);
    // An exact count, so a lost key fails the test as much as one delivered twice.
    EXPECT_EQ(std::count(log.begin(), log.end(), "KeyDown k"), B_LOOPER_PORT_DEFAULT_CAPACITY + 50);
}

TEST(WindowInput, LeavingTheWindowFromAViewIsAnExitFromThatView)
{
    BWindow* window = make_window("Leaving");
    auto* view = new RecordingView(BRect(0, 0, 99, 99), "view");
    window->AddChild(view);
    ShownWindow shown(window);

    mouse_move(window, BPoint(10, 10));
    mouse_move(window, BPoint(-5, 10));
    // The pointer is already outside, so this second move there adds nothing to the log. Coming
    // back is a fresh entry, not a move inside.
    mouse_move(window, BPoint(-6, 10));
    mouse_move(window, BPoint(12, 10));

    Log expected{"AttachedToWindow", "AllAttached", "Activated", "MouseMoved entered 10,10",
        "MouseMoved exited -5,10", "MouseMoved entered 12,10"};
    EXPECT_EQ(shown.Log(view), expected);
}
