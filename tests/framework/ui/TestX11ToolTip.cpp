#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <app/Application.h>
#include <interface/View.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "framework/ui/ToolTip.h"
#include "kit/interface/X11TestSupport.h"

using test::eventually;

namespace {

// The tip window as the server shows it: viewable, or 0.
::Window shown_tip(Display* x)
{
    ::Window tip = test::top_level_named(x, "TlTipWin_");
    XWindowAttributes attributes;
    if (tip == 0 || !XGetWindowAttributes(x, tip, &attributes) || attributes.map_state != IsViewable)
        return 0;
    return tip;
}

::Window focus_of(Display* x)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus;
}

bool is_active(BWindow* window)
{
    bool active = false;
    if (window->Lock()) {
        active = window->IsActive();
        window->Unlock();
    }
    return active;
}

} // namespace

// On a desktop the tip is a window the window manager leaves alone
// (override-redirect), and showing it leaves the keyboard with the window under
// the pointer, so that a key still reaches that window and closes the tip.
TEST(X11ToolTip, TheTipIsAnOverrideRedirectWindowThatLeavesTheFocusAlone)
{
    test::SecondXClient client;
    ASSERT_TRUE(client.Connect());
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);

    BApplication app("application/x-vnd.x11-tooltip-test");
    auto* window = new BWindow(BRect(200, 200, 499, 259), "Tips", B_TITLED_WINDOW, 0);
    auto* target = new BView(BRect(0, 0, 99, 59), "target", B_FOLLOW_NONE, B_WILL_DRAW);
    window->AddChild(target);
    window->AddChild(new BView(BRect(100, 0, 299, 59), "rest", B_FOLLOW_NONE, B_WILL_DRAW));
    TToolTip tip(nullptr);
    window->Lock();
    ASSERT_EQ(tip.SetTarget(target), 0);
    window->Unlock();
    tip.SetTip("ヒント");
    tip.SetDelayTime(100000);
    window->Show();

    ::Window main = 0;
    ASSERT_TRUE(eventually([&] {
        main = test::top_level_named(x, "Tips");
        return main != 0 && focus_of(x) == main && is_active(window);
    }));

    // The pointer comes to rest on the target, as a hand moves it.
    XTestFakeMotionEvent(x, -1, 300, 230, CurrentTime);
    XTestFakeMotionEvent(x, -1, 240, 220, CurrentTime);
    XTestFakeMotionEvent(x, -1, 241, 221, CurrentTime);
    XFlush(x);
    ::Window shown = 0;
    ASSERT_TRUE(eventually([&] { return (shown = shown_tip(x)) != 0; }));

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x, shown, &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    XWMHints* hints = XGetWMHints(x, shown);
    ASSERT_NE(hints, nullptr);
    EXPECT_TRUE((hints->flags & InputHint) != 0 && !hints->input) << "it asks for no keyboard";
    XFree(hints);
    EXPECT_EQ(focus_of(x), main);
    EXPECT_TRUE(is_active(window));

    XTestFakeKeyEvent(x, XKeysymToKeycode(x, 'x'), True, CurrentTime);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, 'x'), False, CurrentTime);
    XFlush(x);
    EXPECT_TRUE(eventually([&] { return shown_tip(x) == 0; })) << "the key reached the window";

    window->Lock();
    window->RemoveHandler(&tip);
    window->Quit();
}
