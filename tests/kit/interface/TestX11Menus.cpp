/*
 * Drives the kit's menus and alerts from outside: a second X client injects pointer and key events
 * through XTest, then reads windows, pixels and the pointer grab back from the server. The events
 * pass through the server to the kit's threads, so their effect comes after a helper returns, and
 * the tests poll for it with test::eventually. An open menu shows as a viewable override-redirect
 * window and as a pointer another client cannot grab. Chosen items send their messages to an
 * inbox, whose commands tell which item was chosen, or that none was.
 */
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <memory>
#include <string>
#include <app/Message.h>
#include <interface/Alert.h>
#include <interface/Invoker.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>

#include "ControlTestSupport.h"
#include "WindowTestSupport.h"
#include "X11TestSupport.h"
#include "common/Eventually.h"

namespace {

const BRect kFrame(60, 60, 459, 259);

// The viewable override-redirect top-level window, as menus are, or 0.
::Window open_popup(Display* x)
{
    ::Window root, parent, *children = nullptr;
    // Stays 0 when the query fails, so the loop below is skipped and the answer is 0.
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    ::Window found = 0;
    // The server lists children from the bottom of the stack to the top. The loop does not stop at
    // a match, so with several popups open the topmost one is returned.
    for (unsigned int i = 0; i < count; i++) {
        XWindowAttributes attributes;
        // A window may go between the query and this request; the call then returns 0 and the
        // window is passed over.
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable)
            found = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void click_at(Display* x, BPoint screen)
{
    // Screen -1 means the screen the pointer is on. The motion must come first, since a button
    // event carries no position of its own.
    XTestFakeMotionEvent(x, -1, int(screen.x), int(screen.y), CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    // Sends the requests without waiting for the server to handle them, so callers have to poll
    // for the result.
    XFlush(x);
}

void type_keys(Display* x, std::initializer_list<KeySym> keys)
{
    for (KeySym key : keys) {
        // A keycode names a key and not a character. No modifier is pressed here, so the keysyms
        // passed in must be ones their keys give without Shift.
        KeyCode code = XKeysymToKeycode(x, key);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
    }
    XFlush(x);
}

// A shown window with a menu bar and a File menu of two items, which send
// their messages to the inbox.
struct MenuBarWindow {
    // By now the members are built and the window is shown; the pause of 0.2 seconds lets it
    // settle on the server before a test clicks in it.
    explicit MenuBarWindow(test::Inbox& inbox) : inbox(inbox) { snooze(200000); }

    // The middle of the menu's title in the bar, on the screen.
    BPoint Title()
    {
        // The window's thread is already running, so the bar's layout is read under the lock. The
        // point is 6 pixels right of and below the title's corner.
        window->Lock();
        BPoint title = bar->ConvertToScreen(bar->ItemAt(0)->Frame().LeftTop() + BPoint(6, 6));
        window->Unlock();
        return title;
    }

    test::Inbox& inbox;
    BWindow* window = new BWindow(kFrame, "メニュー", B_TITLED_WINDOW, 0);
    BMenuBar* bar = new BMenuBar(BRect(0, 0, 399, 20), "MenuBar");
    BMenu* menu = new BMenu("ファイル");
    // Members are initialised in the order they are declared, and Built() uses the four above, so
    // this one has to stay last.
    test::ShownWindow shown{Built()};

private:
    BWindow* Built()
    {
        menu->AddItem(new BMenuItem("開く", new BMessage('open'), 'O'));
        menu->AddItem(new BMenuItem("保存する", new BMessage('save'), 'S'));
        // Targets are set on the items present at this moment; an item added later would not send
        // to the inbox.
        menu->SetTargetForItems(inbox.Looper());
        bar->AddItem(menu);
        window->AddChild(bar);
        return window;
    }
};

// Whether another client can take the pointer now, which it cannot while
// an open menu holds it.
bool pointer_is_free(Display* x)
{
    // The grab is the probe itself: the server refuses it with AlreadyGrabbed while another client
    // has the pointer.
    int status = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync,
        GrabModeAsync, None, None, CurrentTime);
    if (status == GrabSuccess)
        XUngrabPointer(x, CurrentTime);
    // Waits until the server has handled the ungrab, so that the probe's own grab is over before
    // the caller goes on.
    XSync(x, False);
    return status == GrabSuccess;
}

// The presses and releases a view got, read under its window's lock.
std::vector<std::string> clicks_seen(BWindow* window, test::RecordingView* view)
{
    window->Lock();
    std::vector<std::string> seen;
    // The log also holds moves, activation and attachment, which depend on timing, so just the
    // button entries are kept for an exact comparison.
    for (const std::string& entry : view->log)
        if (entry.starts_with("MouseDown") || entry.starts_with("MouseUp"))
            seen.push_back(entry);
    window->Unlock();
    return seen;
}

// A view that pops a menu up below where it is pressed, without waiting for
// the choice, and keeps the keys typed to it (read with the window locked).
class PopUpOnPress : public BView {
public:
    explicit PopUpOnPress(BPopUpMenu* menu)
        : BView(BRect(0, 0, 399, 199), "pop-up view", B_FOLLOW_ALL, B_WILL_DRAW), fMenu(menu)
    {
    }

    void MouseDown(BPoint where) override
    {
        // The last argument makes Go return at once. The window's thread is then free to take keys
        // while the menu is open, which a waiting Go would prevent.
        fMenu->Go(ConvertToScreen(where) + BPoint(0, 20), true, true, true);
    }

    void KeyDown(const char* bytes, int32 numBytes) override { typed.append(bytes, size_t(numBytes)); }

    std::string typed;

private:
    // Not owned: the menu has to outlive the view.
    BPopUpMenu* fMenu;
};

} // namespace

// A second client of an Xvfb of the test's own presses the pointer there and
// looks at the menus the kit's display shows.
class X11Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fClient.Connect());
        fX = fClient.X();
        // Needs the open connection, so it comes after Connect. As the last member it is destroyed
        // first, which puts the old error handler back before the connection closes.
        fIgnored = std::make_unique<test::IgnoredWatcherErrors>(fX);
    }

    test::SecondXClient fClient;
    Display* fX = nullptr;
    std::unique_ptr<test::IgnoredWatcherErrors> fIgnored;
};

TEST_F(X11Menus, APressOutsideTheProgramsWindowsClosesAnOpenMenu)
{
    test::Inbox inbox;
    MenuBarWindow shown(inbox);
    // Shows that the probe succeeds with no menu open; without this, the later failure to grab
    // would prove nothing about the menu.
    EXPECT_TRUE(pointer_is_free(fX));
    click_at(fX, shown.Title());
    ASSERT_TRUE(test::eventually([&] { return open_popup(fX) != 0; }));
    EXPECT_TRUE(test::eventually([&] { return !pointer_is_free(fX); }));

    // On the desktop, far from the window and its menu.
    click_at(fX, BPoint(float(DisplayWidth(fX, DefaultScreen(fX)) - 30),
                    float(DisplayHeight(fX, DefaultScreen(fX)) - 30)));
    // On the server's 1024 by 768 screen the press lands at 994,738, while the window ends at
    // 459,259. The kit can learn of such a press only through its pointer grab.
    EXPECT_TRUE(test::eventually([&] { return open_popup(fX) == 0; }));
    EXPECT_TRUE(test::eventually([&] { return pointer_is_free(fX); }));
    EXPECT_EQ(inbox.Commands(), std::vector<uint32>{});
}

TEST_F(X11Menus, AMenuOpensAsAPopUpOnAClickThroughTheServerAndChoosesAnItem)
{
    test::Inbox inbox;
    MenuBarWindow shown(inbox);
    BWindow* window = shown.window;
    BMenu* menu = shown.menu;
    click_at(fX, shown.Title());
    ::Window popup = 0;
    // The assignment inside the condition keeps the window found by the successful attempt for the
    // steps below.
    ASSERT_TRUE(test::eventually([&] { return (popup = open_popup(fX)) != 0; }));

    // The open menu as the server shows it: its background, and the dark
    // pixels of the Japanese labels on it.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(fX, popup, &attributes));
    // The window can be viewable before its contents are drawn, so a new image is taken on each
    // attempt until the pixels fit.
    ASSERT_TRUE(test::eventually([&] {
        XImage* image = XGetImage(fX, popup, 0, 0, unsigned(attributes.width),
            unsigned(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        int32 background = 0, ink = 0;
        rgb_color menuColour = ui_color(B_MENU_BACKGROUND_COLOR);
        for (int32 py = 0; py < attributes.height; py++) {
            for (int32 px = 0; px < attributes.width; px++) {
                unsigned long pixel = XGetPixel(image, px, py);
                // Red is taken from bits 16 to 23 and green from bits 8 to 15; blue is not
                // compared. A pixel 0x102030 gives r 16 and g 32, both under 100, and so counts as
                // ink unless it is the menu colour.
                int32 r = int32((pixel >> 16) & 0xff), g = int32((pixel >> 8) & 0xff);
                if (r == menuColour.red && g == menuColour.green)
                    background++;
                else if (r < 100 && g < 100)
                    ink++;
            }
        }
        XDestroyImage(image);
        // More than half the area must be background, which rules out a blank or wrongly coloured
        // window, and over 40 dark pixels must be there, which rules out a menu without labels.
        return background > attributes.width * attributes.height / 2 && ink > 40;
    }));

    window->Lock();
    // The frame is in the menu's own coordinates, so the popup's origin on the root window is
    // added to it below to get a screen position.
    BRect saveFrame = menu->ItemAt(1)->Frame();
    window->Unlock();
    int rootX = 0, rootY = 0;
    ::Window child;
    XTranslateCoordinates(fX, popup, DefaultRootWindow(fX), 0, 0, &rootX, &rootY, &child);
    click_at(fX, BPoint(float(rootX) + saveFrame.left + 20, float(rootY) + saveFrame.top + 5));
    EXPECT_TRUE(test::eventually([&] { return inbox.Commands() == std::vector<uint32>{'save'}; }));
    EXPECT_TRUE(test::eventually([&] { return open_popup(fX) == 0; }));
}

TEST_F(X11Menus, AnAlertIsATransientDialogOfTheWindowThatAsks)
{
    // The window asks on its own thread, and goes on without waiting.
    struct Asking : BWindow {
        BAlert* alert = nullptr;
        Asking() : BWindow(kFrame, "尋ねる窓", B_TITLED_WINDOW, 0) {}
        void MessageReceived(BMessage* message) override
        {
            if (message->what != 'ask!') {
                BWindow::MessageReceived(message);
                return;
            }
            alert = new BAlert("警告", "保存しますか？", "いいえ", "はい");
            alert->Go(new BInvoker(new BMessage('answ'), this));
        }
    };
    // The ShownWindow below quits this window, which also deletes it, so there is no delete here.
    auto* asking = new Asking;
    test::ShownWindow shown(asking);
    asking->PostMessage('ask!');
    ::Window owner = 0, dialog = 0;
    // The two windows and the hint appear at different moments, so one attempt must see all three
    // together. XGetTransientForHint returns 0 while the hint is not set.
    ASSERT_TRUE(test::eventually([&] {
        owner = test::top_level_named(fX, "尋ねる窓");
        dialog = test::top_level_named(fX, "警告");
        ::Window transientFor = 0;
        return owner != 0 && dialog != 0 && XGetTransientForHint(fX, dialog, &transientFor)
            && transientFor == owner;
    }));
    // The window's thread stores the pointer while it handles the message and holds the lock, so
    // taking the lock waits for that handler to end.
    asking->Lock();
    BAlert* alert = asking->alert;
    asking->Unlock();
    // Quit may be called only with the looper locked, and Lock fails if the alert has already
    // gone.
    if (alert->Lock())
        alert->Quit();
}

TEST_F(X11Menus, APressInAnotherOfTheProgramsWindowsClosesAnOpenMenuAndIsNoClickThere)
{
    Display* x = fX;
    test::Inbox inbox;
    MenuBarWindow shown(inbox);
    // Starts at y 400, below the menu's window, which ends at y 259, so neither covers the other.
    auto* other = new BWindow(BRect(60, 400, 459, 599), "他の窓", B_TITLED_WINDOW, 0);
    auto* view = new test::RecordingView(BRect(0, 0, 399, 199), "pressed");
    other->AddChild(view);
    test::ShownWindow shownOther(other);
    ASSERT_TRUE(test::eventually([&] { return test::top_level_named(x, "他の窓") != 0; }));
    click_at(x, shown.Title());
    ASSERT_TRUE(test::eventually([&] { return open_popup(x) != 0; }));

    click_at(x, BPoint(160, 500));
    EXPECT_TRUE(test::eventually([&] { return open_popup(x) == 0; }));
    EXPECT_TRUE(test::eventually([&] { return pointer_is_free(x); }));
    // Checked once the menu is gone and the pointer free, when the closing press has been dealt
    // with: it was used up by the menu and did not reach the view.
    EXPECT_EQ(clicks_seen(other, view), std::vector<std::string>{});

    // With the menu gone, a press is the window's own again.
    click_at(x, BPoint(160, 500));
    // The view fills a window whose corner is at 60,400, so the press at 160,500 arrives as
    // 100,100.
    EXPECT_TRUE(test::eventually([&] {
        return clicks_seen(other, view)
            == std::vector<std::string>{"MouseDown 100,100", "MouseUp 100,100"};
    }));
    EXPECT_EQ(inbox.Commands(), std::vector<uint32>{});
}

TEST_F(X11Menus, KeysTypedAsAPopUpClosesReachItsWindow)
{
    Display* x = fX;
    test::Inbox inbox;
    // Declared before the ShownWindow, so it is destroyed after the window whose view points to
    // it.
    test::ContextMenu menu(inbox);
    auto* window = new BWindow(kFrame, "持ち主", B_TITLED_WINDOW, 0);
    auto* view = new PopUpOnPress(&menu);
    window->AddChild(view);
    window->Lock();
    view->MakeFocus();
    window->Unlock();
    test::ShownWindow shown(window);
    // Keys go to the active window, so typing before this would lose them.
    ASSERT_TRUE(test::eventually([&] { return window->IsActive(); }));

    // The press is at 100,100 on the screen, which is 40,40 in the view, and the menu opens 20
    // pixels lower, at 100,120.
    click_at(x, kFrame.LeftTop() + BPoint(40, 40));
    ASSERT_TRUE(test::eventually([&] { return open_popup(x) != 0; }));
    // Return chooses and closes the menu; what is typed at once after it is
    // the window's.
    type_keys(x, {XK_Down, XK_Return, XK_x, XK_y, XK_z});
    EXPECT_TRUE(test::eventually([&] { return inbox.Commands() == std::vector<uint32>{'one'}; }));
    EXPECT_TRUE(test::eventually([&] { return open_popup(x) == 0; }));
    // Gives the three keys time to arrive. The outcome is left to the comparison below, which
    // prints the text that did arrive.
    test::eventually([&] {
        window->Lock();
        bool typed = view->typed.size() == 3;
        window->Unlock();
        return typed;
    });
    window->Lock();
    EXPECT_EQ(view->typed, "xyz");
    window->Unlock();
}

TEST_F(X11Menus, AMenuOpenedWhileAnotherClientHoldsThePointerTakesItOnceItIsFree)
{
    auto* menu = new BPopUpMenu("format");
    menu->AddItem(new BMenuItem("A - ", new BMessage('fmt0')));
    menu->AddItem(new BMenuItem("A) ", new BMessage('fmt1')));
    auto* window = new BWindow(kFrame, "形式", B_TITLED_WINDOW, 0);
    auto* field = new BMenuField(BRect(10, 10, 300, 40), "format", "Format", menu);
    window->AddChild(field);
    window->Lock();
    field->MakeFocus();
    window->Unlock();
    test::ShownWindow shown(window);
    ASSERT_TRUE(test::eventually([&] { return window->IsActive(); }));

    // This client takes the pointer first, so the menu's own attempt to grab it on opening must
    // fail.
    ASSERT_EQ(XGrabPointer(fX, DefaultRootWindow(fX), False, ButtonPressMask, GrabModeAsync,
                  GrabModeAsync, None, None, CurrentTime),
        GrabSuccess);
    XSync(fX, False);
    // The menu is opened from the keyboard because a click would go to the client holding the
    // pointer.
    type_keys(fX, {XK_space});
    ASSERT_TRUE(test::eventually([&] { return open_popup(fX) != 0; }));
    XUngrabPointer(fX, CurrentTime);
    XSync(fX, False);

    // A probe that succeeds lets go at once, so the menu can take the pointer between two
    // attempts. The probe fails from then on.
    EXPECT_TRUE(test::eventually([&] { return !pointer_is_free(fX); }))
        << "the open menu holds the pointer";
    type_keys(fX, {XK_Escape});
    EXPECT_TRUE(test::eventually([&] { return open_popup(fX) == 0; }));
    EXPECT_TRUE(test::eventually([&] { return pointer_is_free(fX); }));
}
