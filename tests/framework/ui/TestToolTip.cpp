/*
 * Checks when a tool tip opens and closes, where it appears and which settings it refuses. The
 * fixture attaches two tips to views in one window, and a test moves the pointer, then polls for a
 * window with the tip's name, since a tip opens by time and waiting for idle does not cover its
 * delay. The time of the last hide is shared by all tips, so closing one affects how soon another
 * opens.
 */
#include <gtest/gtest.h>
#include <app/Application.h>
#include <harness/Harness.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <string>

#include "common/Eventually.h"
#include "framework/ui/ToolTip.h"

using namespace kit::harness;
using test::eventually;

namespace {

// Times are in microseconds: 0.15 s, long enough to look before the tip opens and short enough to
// wait for.
constexpr bigtime_t kShortDelay = 150000;

// A window with two views that have tips, "Left" and "Right", and a bare strip
// between them; shown and active.
struct TipWindow {
    // Tips look for their windows among the application's.
    BApplication app{"application/x-vnd.tooltip-test"};
    BWindow* window = new BWindow(BRect(200, 200, 499, 259), "Tips", B_TITLED_WINDOW, 0);
    BView* left = new BView(BRect(0, 0, 99, 59), "left", B_FOLLOW_NONE, B_WILL_DRAW);
    BView* right = new BView(BRect(200, 0, 299, 59), "right", B_FOLLOW_NONE, B_WILL_DRAW);
    TToolTip leftTip{nullptr};
    TToolTip rightTip{nullptr};

    TipWindow()
    {
        window->AddChild(left);
        window->AddChild(right);
        window->AddChild(new BView(BRect(100, 0, 199, 59), "gap", B_FOLLOW_NONE, B_WILL_DRAW));
        window->Lock();
        // SetTarget refuses a view that is in no window, so the views are added first.
        EXPECT_EQ(leftTip.SetTarget(left), 0);
        EXPECT_EQ(rightTip.SetTarget(right), 0);
        window->Unlock();
        leftTip.SetTip("Left tip");
        rightTip.SetTip("Right tip");
        leftTip.SetDelayTime(kShortDelay);
        rightTip.SetDelayTime(kShortDelay);
        window->Show();
        EXPECT_EQ(wait_for_idle(), B_OK);
    }

    ~TipWindow()
    {
        if (BWindow* tip = OpenTip())
            close_window(tip);
        window->Lock();
        // The tips are members and outlive the window, so they are taken out of its handlers
        // before it quits.
        window->RemoveHandler(&leftTip);
        window->RemoveHandler(&rightTip);
        window->Quit();
    }

    // Both tips have a null name, so this tells that a tip is open but not which one.
    static BWindow* OpenTip() { return find_window("TlTipWin_"); }

    // Moves the pointer in two steps, as a hand does.
    void Rest(BPoint where)
    {
        mouse_move(window, where);
        mouse_move(window, where + BPoint(1, 1));
    }
};

TEST(ToolTip, OpensAfterRestingBesideThePointerSizedToTheText)
{
    TipWindow f;
    f.Rest(BPoint(40, 20));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(TipWindow::OpenTip(), nullptr) << "no tip before the delay";
    ASSERT_TRUE(eventually([] { return TipWindow::OpenTip() != nullptr; }));
    BWindow* tip = TipWindow::OpenTip();
    ASSERT_EQ(wait_for_idle(), B_OK);
    tip->Lock();
    BRect frame = tip->Frame();
    BView* text = tip->ChildAt(0);
    float width = text->StringWidth(" Left tip ");
    tip->Unlock();
    // The pointer rests at 40 + 1 = 41 and 20 + 1 = 21 in a window placed at 200, 200. The tip
    // starts 16 left of it and 16 below, at 225, 237.
    EXPECT_FLOAT_EQ(frame.left, 200 + 41 - 16);
    EXPECT_FLOAT_EQ(frame.top, 200 + 21 + 16);
    EXPECT_NEAR(frame.Width(), width, 2);
    EXPECT_TRUE(f.window->IsActive()) << "the tip never takes the focus";
}

TEST(ToolTip, AKeyOrLeavingClosesTheTipAndTheNextOpensAtOnce)
{
    TipWindow f;
    f.Rest(BPoint(40, 20));
    ASSERT_TRUE(eventually([] { return TipWindow::OpenTip() != nullptr; }));
    press_key(f.window, 'x');
    ASSERT_TRUE(eventually([] { return TipWindow::OpenTip() == nullptr; }));

    // With a delay of 60 s, a tip that opens within the 2 s allowed cannot have waited for it.
    f.rightTip.SetDelayTime(60000000);
    f.Rest(BPoint(240, 20));
    ASSERT_TRUE(eventually([] { return TipWindow::OpenTip() != nullptr; }, std::chrono::seconds(2)))
        << "within 0.2 s of a hide the next tip opens without the delay";
    // x = 150 lies in the strip between the views, so the pointer leaves one tip without entering
    // the other.
    mouse_move(f.window, BPoint(150, 20));
    ASSERT_TRUE(eventually([] { return TipWindow::OpenTip() == nullptr; }));
    EXPECT_GT(TToolTip::LastHideTime(), 0);
}

TEST(ToolTip, NoTipOpensWithoutTextOrWhileAButtonIsHeld)
{
    TipWindow f;
    f.leftTip.SetTip("");
    f.Rest(BPoint(40, 20));
    // The right view does have a text, so here only the held button keeps its tip shut.
    mouse_move(f.window, BPoint(240, 20), B_PRIMARY_MOUSE_BUTTON);
    mouse_move(f.window, BPoint(241, 21), B_PRIMARY_MOUSE_BUTTON);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Watches for 3 * 150000 / 1000 = 450 ms, three full delays, since a tip that is merely late
    // would otherwise go unnoticed.
    EXPECT_FALSE(eventually([] { return TipWindow::OpenTip() != nullptr; },
        std::chrono::milliseconds(3 * kShortDelay / 1000)));
}

TEST(ToolTip, RejectsNegativeTimesAndViewsOutsideAWindow)
{
    TToolTip tip("named");
    EXPECT_EQ(tip.SetDelayTime(-1), -1);
    // A refused time leaves the default, 1 s here and 5 s for showing. Zero is accepted as a
    // delay.
    EXPECT_EQ(tip.DelayTime(), 1000000);
    EXPECT_EQ(tip.SetDelayTime(0), 0);
    EXPECT_EQ(tip.SetShowTime(-5), -1);
    EXPECT_EQ(tip.ShowTime(), 5000000);
    BView loose(BRect(0, 0, 9, 9), "loose", B_FOLLOW_NONE, 0);
    EXPECT_EQ(tip.SetTarget(&loose), -1);
    EXPECT_EQ(tip.Target(), nullptr);
    EXPECT_EQ(tip.ToolTipWindowName(), "TlTipWin_named");
}

} // namespace
