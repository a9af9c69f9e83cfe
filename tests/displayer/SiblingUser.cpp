/*
 * Sends menu choices, clicks and keys through the harness and waits for the windows to settle.
 * retype aims its click with frame_in_window and middle_of, which take the window's lock
 * themselves and release it before any input is sent.
 */
#include "SiblingUser.h"

#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/View.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "host/RunningHost.h"

namespace harness = kit::harness;

namespace test {

BWindow* open_sibling_prefs(RunningHost& host, const char* title)
{
    // The host lists an add-on in its menu once its status has come round.
    bool chosen = eventually([&] {
        return harness::choose_menu_item(host.Window(), "Plug-ins/Vorlane Displayer/Preferences…")
            == B_OK;
    });
    EXPECT_TRUE(chosen);
    BWindow* window = harness::find_window(title, 3000000);
    harness::wait_for_idle();
    return window;
}

BRect frame_in_window(BView* view)
{
    BWindow* window = view->Window();
    if (!window->Lock())
        return BRect();
    BRect frame = view->Parent() != nullptr ? view->Parent()->ConvertToScreen(view->Frame())
                                            : view->Frame();
    // ConvertToScreen gives screen coordinates, so the window's origin comes off: left 130 in a
    // window at 100 becomes 30.
    if (view->Parent() != nullptr)
        frame.OffsetBy(-window->Frame().left, -window->Frame().top);
    window->Unlock();
    return frame;
}

BPoint middle_of(BView* view)
{
    BRect frame = frame_in_window(view);
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
}

void retype(BWindow* window, const char* name, const char* text)
{
    BView* view = harness::find_view(window, name);
    ASSERT_NE(view, nullptr) << name;
    harness::click(window, BPoint(frame_in_window(view).right - 4, middle_of(view).y));
    // Each round takes one character before the caret and one after it, so wherever the click put
    // the caret, a text of up to twelve characters is gone.
    for (int i = 0; i < 12; i++) {
        harness::press_key(window, B_BACKSPACE);
        harness::press_key(window, B_DELETE);
    }
    harness::type_text(window, text);
    ASSERT_EQ(harness::wait_for_idle(), B_OK) << "typing into " << name;
}

} // namespace test
