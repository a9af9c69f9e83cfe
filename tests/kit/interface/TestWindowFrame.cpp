/*
 * Checks how windows move, resize, show, hide, activate, change workspaces, redraw and quit, with
 * kit::harness calls playing the user on a headless display. Each shown window handles its
 * messages on its own thread, and the recording classes note which hooks ran with what values. A
 * test therefore sends input, waits until the windows are idle, and then takes the window's lock
 * to read what was recorded. The lock has to be released before waiting, or the window's thread
 * could not get on with its messages.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/MessageFilter.h>
#include <interface/Screen.h>
#include <support/OS.h>

#include "WindowTestSupport.h"

using namespace kit::harness;
using test::RecordingView;
using test::ShownWindow;
using Log = std::vector<std::string>;

namespace {

const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

// The hooks append to these lists on the window's thread, so tests read them under the lock once
// the window is idle. The content area is 200 by 100 pixels, with bounds 0, 0, 199, 99.
class RecordingWindow : public BWindow {
public:
    RecordingWindow(const char* title, uint32 flags = 0)
        : BWindow(BRect(100, 100, 299, 199), title, B_TITLED_WINDOW, flags)
    {
    }
    void FrameMoved(BPoint where) override { moves.push_back(where); }
    void FrameResized(float width, float height) override { sizes.push_back(BPoint(width, height)); }
    void WorkspacesChanged(uint32 oldSet, uint32 newSet) override
    {
        workspaceChanges.push_back({oldSet, newSet});
    }
    void WorkspaceActivated(int32 workspace, bool active) override
    {
        // Packs the workspace and the direction into one number. Leaving n is stored as -1 - n,
        // because plain negation could not tell leaving workspace 0 from entering it: leaving 0
        // gives -1 and leaving 1 gives -2.
        activations.push_back(active ? workspace : -1 - workspace);
    }
    bool QuitRequested() override
    {
        quitAsks++;
        // Refuses by default, so a close request is counted and the window stays until a test sets
        // allowQuit.
        return allowQuit;
    }
    void Quit() override
    {
        // Set before the base call, which destroys the window; no member may be touched after
        // that.
        if (quitFlag != nullptr)
            *quitFlag = true;
        BWindow::Quit();
    }

    std::vector<BPoint> moves;
    std::vector<BPoint> sizes;
    std::vector<std::pair<uint32, uint32>> workspaceChanges;
    std::vector<int32> activations;
    int quitAsks = 0;
    bool allowQuit = false;
    // Points to a variable of the test, which can still be read when the window is gone.
    bool* quitFlag = nullptr;
};

class ColorView : public BView {
public:
    ColorView(BRect frame, rgb_color color, uint32 mode)
        : BView(frame, "color", mode, B_WILL_DRAW | B_FRAME_EVENTS)
    {
        SetViewColor(color);
    }
};

// Notes the window-moved notices that pass the window's common filters, and
// the window's frame as the filter finds it.
class MovedSpy : public BMessageFilter {
public:
    MovedSpy() : BMessageFilter(B_WINDOW_MOVED) {}
    filter_result Filter(BMessage* message, BHandler**) override
    {
        BPoint where;
        message->FindPoint("where", &where);
        seen.push_back(where);
        // Looper() is the window this filter was added to, so the cast holds as long as the filter
        // is added to windows alone.
        frames.push_back(static_cast<BWindow*>(Looper())->Frame().LeftTop());
        // Passes the message on, so FrameMoved still runs after the filter has looked.
        return B_DISPATCH_MESSAGE;
    }
    std::vector<BPoint> seen;
    std::vector<BPoint> frames;
};

} // namespace

TEST(WindowFrame, ResizingLaysOutTheViewTreeAndRedraws)
{
    auto* window = new RecordingWindow("Layout");
    auto* fill = new ColorView(BRect(0, 0, 199, 89), kBlue, B_FOLLOW_ALL);
    // Overlaps fill in rows 80 to 89. It was added later and so lies on top, which is why the
    // pixel at 190, 85 is red and not blue.
    auto* corner = new ColorView(BRect(180, 80, 199, 99), kRed, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    auto* recorder = new RecordingView(BRect(0, 90, 199, 99), "bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
    window->AddChild(fill);
    window->AddChild(corner);
    window->AddChild(recorder);
    ShownWindow shown(window);
    EXPECT_EQ(pixel_at(window, BPoint(190, 85)), kRed);

    // The window grows by 100 across and 50 down. The corner moves by both amounts, the fill
    // stretches by both, and the bar widens and moves down with its height still 9.
    resize_window(window, 299, 149);
    Log log = shown.Log(recorder);
    EXPECT_EQ(log.back(), "FrameResized 299,9");
    window->Lock();
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 149));
    EXPECT_EQ(corner->Frame(), BRect(280, 130, 299, 149));
    EXPECT_EQ(fill->Frame(), BRect(0, 0, 299, 139));
    EXPECT_EQ(recorder->Frame(), BRect(0, 140, 299, 149));
    ASSERT_FALSE(window->sizes.empty());
    EXPECT_EQ(window->sizes.back(), BPoint(299, 149));
    window->Unlock();
    EXPECT_EQ(pixel_at(window, BPoint(290, 135)), kRed);
    // This pixel belonged to the bar before the resize and now lies in the fill, so blue shows
    // that old content was painted over. The next check is in the strip the window gained.
    EXPECT_EQ(pixel_at(window, BPoint(190, 90)), kBlue);
    EXPECT_EQ(pixel_at(window, BPoint(299, 0)), kBlue);

    window->Lock();
    // The order is smallest and largest width, then smallest and largest height. The 299 by 149
    // window is cut to 250 by 120 at once, and the later request for 10 by 1000 gives 100 by 120,
    // each side being held to its own range.
    window->SetSizeLimits(100, 250, 50, 120);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 250, 120));
    window->ResizeTo(10, 1000);
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 100, 120));
    // The children are laid out within the ResizeTo call, without waiting for a message.
    EXPECT_EQ(corner->Frame().RightBottom(), BPoint(100, 120));
    window->Unlock();
}

TEST(WindowFrame, MovesAreNoticedThroughTheQueueAndFiltersSeeThem)
{
    auto* window = new RecordingWindow("Moves");
    auto* spy = new MovedSpy;
    window->Lock();
    // Added before the window is shown, so the filter is in place for the first move.
    window->AddCommonFilter(spy);
    window->Unlock();
    ShownWindow shown(window);

    window->Lock();
    // The frame changes at once and keeps the half pixel, while FrameMoved comes later through the
    // window's queue.
    window->MoveTo(BPoint(386.5f, 346));
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(386.5f, 346));
    window->Unlock();
    // The first notice has to be handled before the second move. Otherwise the filter could find
    // the frame at 20, 30 while looking at the notice for 386.5, 346.
    ASSERT_EQ(wait_for_idle(), B_OK);
    move_window(window, BPoint(20, 30));
    ASSERT_EQ(wait_for_idle(), B_OK);

    window->Lock();
    EXPECT_EQ(window->moves, (std::vector<BPoint>{BPoint(386.5f, 346), BPoint(20, 30)}));
    EXPECT_EQ(spy->seen, window->moves);
    EXPECT_EQ(spy->frames, window->moves) << "a filter finds the frame already moved";
    EXPECT_EQ(window->Frame(), BRect(20, 30, 219, 129));
    BView probe(BRect(5, 6, 10, 10), "probe", B_FOLLOW_NONE, 0);
    window->AddChild(&probe);
    // The window's 20, 30, the view's 5, 6 and the point's 1, 1 add up to 26, 37.
    EXPECT_EQ(probe.ConvertToScreen(BPoint(1, 1)), BPoint(26, 37));
    EXPECT_EQ(probe.ConvertFromScreen(BPoint(26, 37)), BPoint(1, 1));
    // The probe lives on the stack, so it must leave the window before the window could delete it
    // as a child.
    window->RemoveChild(&probe);
    window->Unlock();
}

TEST(WindowFrame, HideAndShowNestAsCounts)
{
    auto* window = new RecordingWindow("Counts");
    EXPECT_TRUE(window->IsHidden()) << "a new window is hidden";
    ShownWindow shown(window);
    window->Lock();
    EXPECT_FALSE(window->IsHidden());
    // ShownWindow has already shown the window once, so this is the second Show. The first Hide
    // leaves one outstanding and the window visible, and the second one hides it. A third Hide
    // goes one deeper, so the next Show is not enough by itself.
    window->Show();
    window->Hide();
    EXPECT_FALSE(window->IsHidden()) << "two Shows take two Hides";
    window->Hide();
    EXPECT_TRUE(window->IsHidden());
    window->Hide();
    window->Show();
    EXPECT_TRUE(window->IsHidden()) << "two Hides take two Shows";
    window->Show();
    EXPECT_FALSE(window->IsHidden());
    window->Minimize(true);
    EXPECT_TRUE(window->IsMinimized());
    EXPECT_FALSE(window->IsHidden()) << "a minimised window is not hidden";
    window->Unlock();
}

TEST(WindowFrame, ShowingActivatesUnlessTheWindowAvoidsFocus)
{
    auto* first = new RecordingWindow("First");
    auto* view = new RecordingView(BRect(0, 0, 9, 9), "view");
    first->AddChild(view);
    ShownWindow shownFirst(first);
    EXPECT_EQ(active_window(), first);

    // The flags keep this window from becoming active when it is shown, so First stays active.
    auto* tip = new RecordingWindow("Tip", B_AVOID_FOCUS | B_AVOID_FRONT);
    ShownWindow shownTip(tip);
    EXPECT_EQ(active_window(), first);

    auto* second = new RecordingWindow("Second");
    ShownWindow shownSecond(second);
    EXPECT_EQ(active_window(), second);
    // A single Deactivated, from Second being shown: the tip's arrival sent nothing to this view.
    EXPECT_EQ(shownFirst.Log(view), (Log{"AttachedToWindow", "AllAttached", "Activated", "Deactivated"}));
    first->Lock();
    EXPECT_FALSE(first->IsActive());
    first->Activate();
    // Released before waiting, since the window's own thread needs the lock to take in its
    // activation.
    first->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    first->Lock();
    EXPECT_TRUE(first->IsActive());
    first->Unlock();
    EXPECT_EQ(find_window("Second"), second);
    EXPECT_EQ(find_window("Nowhere"), nullptr);
}

TEST(WindowFrame, APressActivatesItsWindowAndHidingTheActiveOneLeavesNone)
{
    auto* first = new RecordingWindow("First");
    ShownWindow shownFirst(first);
    auto* tip = new RecordingWindow("Tip", B_AVOID_FOCUS | B_AVOID_FRONT);
    ShownWindow shownTip(tip);
    auto* second = new RecordingWindow("Second");
    ShownWindow shownSecond(second);
    ASSERT_EQ(active_window(), second);

    click(first, BPoint(5, 5));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(active_window(), first);
    click(tip, BPoint(5, 5));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(active_window(), first) << "a window that avoids the focus never takes it";

    first->Lock();
    first->Hide();
    first->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Hiding the active window does not hand the activation on to Second, although that one is
    // still shown.
    EXPECT_EQ(active_window(), nullptr);
    first->Lock();
    EXPECT_FALSE(first->IsActive());
    first->Unlock();
}

TEST(WindowFrame, WorkspacesChangeAndActivate)
{
    auto* window = new RecordingWindow("Workspaces");
    ShownWindow shown(window);
    window->Lock();
    EXPECT_EQ(window->Workspaces(), 1u) << "the current workspace";
    // The set is a bit mask with bit n for workspace n: 1 is workspace 0 alone, and 0x3 adds
    // workspace 1. The window thus belongs to the first workspace activated below but not to the
    // second.
    window->SetWorkspaces(0x3);
    window->Unlock();
    activate_workspace(1);
    activate_workspace(2);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(current_workspace(), 2);
    window->Lock();
    EXPECT_EQ(window->workspaceChanges, (std::vector<std::pair<uint32, uint32>>{{1u, 3u}}));
    EXPECT_EQ(window->activations, (std::vector<int32>{-1, 1, -2}))
        << "left 0, entered 1, left 1; workspace 2 is not the window's";
    window->Unlock();
}

TEST(WindowFrame, TheUserMovingAWindowToOtherWorkspacesIsNoticed)
{
    auto* window = new RecordingWindow("Other workspaces");
    ShownWindow shown(window);
    // The change comes from the display's side here, not from SetWorkspaces, and must still update
    // the window and call its hook. 0x4 is workspace 2 alone.
    move_window_to_workspaces(window, 0x4);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(window->Workspaces(), 0x4u) << "readable without the lock";
    move_window_to_workspaces(window, B_ALL_WORKSPACES);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // The old set of the second change is the new set of the first, so the window has to remember
    // what it was last told.
    EXPECT_EQ(window->workspaceChanges,
        (std::vector<std::pair<uint32, uint32>>{{1u, 4u}, {4u, B_ALL_WORKSPACES}}));
    window->Unlock();
}

// Reads the buttons as the window handles its moves, as a window that tells
// the user's drags from other moves does.
class DragWatchingWindow : public RecordingWindow {
public:
    DragWatchingWindow() : RecordingWindow("Drags")
    {
        AddChild(view = new BView(Bounds(), "view", B_FOLLOW_ALL, 0));
    }
    void FrameMoved(BPoint) override
    {
        BPoint where;
        uint32 buttons = 0;
        // Asks with the queue check on, from within the hook, so the answer has to fit the move
        // being handled.
        view->GetMouse(&where, &buttons, true);
        buttonsSeen.push_back(buttons);
    }
    BView* view;
    std::vector<uint32> buttonsSeen;
};

TEST(WindowFrame, ADraggedWindowFindsTheButtonHeldAsItMoves)
{
    auto* window = new DragWatchingWindow;
    ShownWindow shown(window);
    drag_window(window, BPoint(30, 40));
    move_window(window, BPoint(50, 60));
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    // One FrameMoved for each call: the drag finds the primary button held, the plain move finds
    // none.
    EXPECT_EQ(window->buttonsSeen, (std::vector<uint32>{B_PRIMARY_MOUSE_BUTTON, 0}));
    EXPECT_EQ(window->Frame().LeftTop(), BPoint(50, 60));
    window->Unlock();
}

TEST(WindowFrame, TheCloseBoxAsksBeforeQuitting)
{
    auto* window = new RecordingWindow("Close");
    bool quit = false;
    window->quitFlag = &quit;
    window->Show();
    close_window(window);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    EXPECT_EQ(window->quitAsks, 1);
    EXPECT_FALSE(quit);
    window->allowQuit = true;
    window->Unlock();
    close_window(window);
    // The agreed close destroys the window on its own thread, so the pointer may be dead from here
    // on. The test looks the window up by title instead, once a millisecond, and gives up after 5
    // seconds.
    bigtime_t deadline = system_time() + 5000000;
    while (find_window("Close") != nullptr && system_time() < deadline)
        snooze(1000);
    EXPECT_TRUE(quit);
    EXPECT_EQ(find_window("Close"), nullptr);
}

TEST(WindowFrame, AQuittingWindowHearsNothingFromTheDisplayWhileItIsDestroyed)
{
    // The user switches workspaces over and over while windows close: the
    // display reports each switch to every window, and none of those reports
    // may reach a window whose own destructor is running. The thread sanitizer
    // sees it when one does.
    for (int round = 0; round < 20; round++) {
        auto* window = new RecordingWindow("Closing");
        // Belonging to every workspace makes each switch concern this window.
        window->SetWorkspaces(B_ALL_WORKSPACES);
        window->Show();
        ASSERT_EQ(wait_for_idle(), B_OK);
        std::atomic<bool> closed{false};
        std::thread user([&] {
            // Alternates between workspaces 1 and 0 until told to stop, so there is a real change
            // each time round.
            for (int32 workspace = 1; !closed.load(); workspace++)
                activate_workspace(workspace % 2);
        });
        // Half a millisecond for the other thread to get going, so that switches overlap the quit.
        snooze(500);
        ASSERT_TRUE(window->Lock());
        // Quit is called with the lock held and takes the window with it, so the pointer must not
        // be used afterwards.
        window->Quit();
        // Set after Quit has returned, so the switching goes on through the whole destruction. The
        // join must follow before closed, which the thread reads by reference, goes out of scope.
        closed = true;
        user.join();
    }
    // The current workspace belongs to the display, not to a window, so it is put back to 0 for
    // the tests that follow.
    activate_workspace(0);
    EXPECT_EQ(find_window("Closing"), nullptr);
}

TEST(WindowFrame, AnImageThatChangedInPartShowsTheChangeAndKeepsTheRest)
{
    auto* window = new BWindow(BRect(100, 100, 299, 199), "Squares", B_TITLED_WINDOW, 0);
    auto* view = new test::SquaresView(window->Bounds());
    window->AddChild(view);
    window->Lock();
    // Key presses go to the focus view, so without this the squares would not change.
    view->MakeFocus();
    window->Unlock();
    ShownWindow shown(window);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Each key press turns one more square red. The corners of the square must be red and the
    // pixels one step outside them blue, which shows that the change reached the display with
    // exact edges.
    for (int32 square = 0; square < 2; square++) {
        int64 presents = present_count(window);
        press_key(window, ' ');
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_GT(present_count(window), presents);
        BRect changed = test::SquaresView::Square(square);
        EXPECT_EQ(pixel_at(window, changed.LeftTop()), kRed) << square;
        EXPECT_EQ(pixel_at(window, changed.RightBottom()), kRed) << square;
        EXPECT_EQ(pixel_at(window, changed.LeftTop() - BPoint(1, 1)), kBlue) << square;
        EXPECT_EQ(pixel_at(window, changed.RightBottom() + BPoint(1, 1)), kBlue) << square;
    }
    // Read after the second square was presented: presenting one part must not bring back older
    // content elsewhere.
    EXPECT_EQ(pixel_at(window, test::SquaresView::Square(0).LeftTop()), kRed)
        << "the first change stays";
}

TEST(WindowFrame, TheScreenIsTheHeadlessDisplaysUnlessATestSetsIt)
{
    // Both edges count, so this is a screen of 1024 by 768 pixels.
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1023, 767));
    set_screen_frame(BRect(0, 0, 1279, 1023));
    EXPECT_EQ(BScreen(B_MAIN_SCREEN_ID).Frame(), BRect(0, 0, 1279, 1023));
}

TEST(WindowFrame, UpdateIfNeededDrawsAtOnceOnTheWindowThread)
{
    // The window's thread invalidates, updates and then stays busy: what it drew
    // must already be on the display.
    class BusyWindow : public BWindow {
    public:
        BusyWindow() : BWindow(BRect(0, 0, 49, 49), "Busy", B_TITLED_WINDOW, 0) {}
        void MessageReceived(BMessage* message) override
        {
            if (message->what != 'busy') {
                BWindow::MessageReceived(message);
                return;
            }
            ChildAt(0)->SetViewColor(kRed);
            // Marks the view for drawing without drawing it. UpdateIfNeeded does the drawing now;
            // without it the drawing waits until this message has been handled.
            ChildAt(0)->Invalidate();
            if (message->HasBool("update"))
                UpdateIfNeeded();
            release_sem(drawn);
            // Holds the window's thread inside the message until the test has looked at the
            // display. A looper stays locked while it handles a message, so a test that took the
            // window's lock meanwhile would hang.
            acquire_sem(release);
        }
        sem_id drawn = create_sem(0, "drawn");
        sem_id release = create_sem(0, "release");
    };
    for (bool update : {true, false}) {
        auto* window = new BusyWindow;
        window->AddChild(new ColorView(BRect(0, 0, 49, 49), kBlue, B_FOLLOW_ALL));
        ShownWindow shown(window);
        sem_id drawn = window->drawn, release = window->release;
        BMessage busy('busy');
        if (update)
            busy.AddBool("update", true);
        window->PostMessage(&busy);
        // Times out after 5 seconds, so a window that fails to get there makes the test fail
        // instead of hanging it.
        ASSERT_EQ(acquire_sem_etc(drawn, 1, B_RELATIVE_TIMEOUT, 5000000), B_OK);
        // Read while the window is still busy: red if it updated within the message, otherwise
        // still the old blue. After the release both rounds end in red.
        EXPECT_EQ(pixel_at(window, BPoint(10, 10)), update ? kRed : kBlue);
        release_sem(release);
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_EQ(pixel_at(window, BPoint(10, 10)), kRed);
        // Deleted once the window is idle and no longer waits on them.
        delete_sem(drawn);
        delete_sem(release);
    }
}

TEST(WindowFrame, HooksRunParentsFirstOnAttachAndChildrenFirstOnAllAttached)
{
    std::vector<std::string> order;
    class HookView : public BView {
    public:
        HookView(const char* name, std::vector<std::string>& order)
            : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0), fOrder(order)
        {
        }
        void AttachedToWindow() override { fOrder.push_back(std::string("attached ") + Name()); }
        void AllAttached() override { fOrder.push_back(std::string("all attached ") + Name()); }
        void DetachedFromWindow() override { fOrder.push_back(std::string("detached ") + Name()); }

    private:
        std::vector<std::string>& fOrder;
    };
    auto* window = new RecordingWindow("Hooks");
    ShownWindow shown(window);
    auto* parent = new HookView("parent", order);
    // The child joins while the parent has no window, so a single AddChild on the window later
    // attaches both.
    parent->AddChild(new HookView("child", order));
    EXPECT_TRUE(order.empty()) << "no hooks before the tree meets a window";
    window->Lock();
    // The hooks run inside AddChild and RemoveChild on the calling thread, so their order can be
    // read without waiting.
    window->AddChild(parent);
    EXPECT_EQ(parent->Window(), window);
    EXPECT_EQ(parent->ChildAt(0)->Window(), window);
    EXPECT_EQ(parent->ChildAt(0)->Looper(), window) << "views are the window's handlers";
    window->RemoveChild(parent);
    EXPECT_EQ(parent->ChildAt(0)->Window(), nullptr);
    window->Unlock();
    // Removal hands the tree back to the test, and deleting the parent deletes the child too.
    delete parent;
    EXPECT_EQ(order, (std::vector<std::string>{"attached parent", "attached child",
                         "all attached child", "all attached parent", "detached child",
                         "detached parent"}));
}

TEST(WindowFrame, DrawingOutsideDrawShowsAfterTheMessage)
{
    class PokeView : public BView {
    public:
        PokeView() : BView(BRect(0, 0, 49, 49), "poke", B_FOLLOW_ALL, B_WILL_DRAW)
        {
            SetViewColor(kBlue);
        }
        void MouseDown(BPoint where) override
        {
            SetHighColor(kRed);
            // Draws straight from the mouse hook with no Invalidate. The rectangle covers 10, 10
            // to 12, 12, so 11, 11 lies inside and 13, 13 just outside.
            FillRect(BRect(where, where + BPoint(2, 2)));
        }
    };
    auto* window = new RecordingWindow("Poke");
    window->AddChild(new PokeView);
    ShownWindow shown(window);
    click(window, BPoint(10, 10));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(pixel_at(window, BPoint(11, 11)), kRed);
    EXPECT_EQ(pixel_at(window, BPoint(13, 13)), kBlue);
}

TEST(WindowFrame, ModifiersAreTheOnesTheDisplayLastSaw)
{
    set_modifiers(B_SHIFT_KEY);
    EXPECT_EQ(modifiers(), uint32(B_SHIFT_KEY));
    // A key pressed with other modifiers held says what is held from then on,
    // also after the window has handled it.
    auto* window = new RecordingWindow("Keys");
    ShownWindow shown(window);
    press_key(window, 'k', B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(modifiers(), uint32(B_COMMAND_KEY | B_CONTROL_KEY));
    // Modifiers outlast the window that saw them, so they are cleared for the tests that follow.
    set_modifiers(0);
    EXPECT_EQ(modifiers(), 0u);
}

TEST(WindowFrame, TheApplicationListsItsWindows)
{
    BApplication application("application/x-vnd.kit-interface-test");
    auto* first = new RecordingWindow("One");
    auto* second = new RecordingWindow("Two");
    ShownWindow shownFirst(first);
    EXPECT_EQ(be_app->CountWindows(), 2);
    // Either order is accepted: both windows must be listed, and the title check works out which
    // one came first. The index after the last gives null.
    std::vector<BWindow*> listed{be_app->WindowAt(0), be_app->WindowAt(1)};
    EXPECT_NE(std::find(listed.begin(), listed.end(), first), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), second), listed.end());
    EXPECT_STREQ(be_app->WindowAt(0)->Title(), listed[0] == first ? "One" : "Two");
    EXPECT_EQ(be_app->WindowAt(2), nullptr);
    // This window was never shown, so the test ends it by hand, and Quit requires the lock.
    second->Lock();
    second->Quit();
}
