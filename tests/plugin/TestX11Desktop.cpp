#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <app/Application.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <support/Autolock.h>
#include <interface/Control.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <iostream>
#include <set>
#include <unistd.h>
#include <vector>

#include "EditorWalk.h"
#include "X11Walk.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"
#include "kit/interface/X11TestSupport.h"

using test::eventually;
using test::RunningHost;
using test::SecondXClient;
namespace walk = test::walk;
namespace x11walk = test::x11walk;

namespace {

constexpr const char* kPlayerTitle = "Orbeat - Walk Song";

std::vector<::Window> client_list(Display* x)
{
    std::vector<long> ids = test::long_property(x, DefaultRootWindow(x), "_NET_CLIENT_LIST", XA_WINDOW);
    return {ids.begin(), ids.end()};
}

bool is_viewable(Display* x, ::Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(x, window, &attributes) && attributes.map_state == IsViewable;
}

// The window the manager took on last that was not there before.
::Window new_client(Display* x, const std::vector<::Window>& before)
{
    ::Window found = 0;
    eventually([&] {
        for (::Window window : client_list(x))
            if (std::find(before.begin(), before.end(), window) == before.end()
                && is_viewable(x, window))
                found = window;
        return found != 0;
    }, std::chrono::seconds(10));
    return found;
}

// Asks the window manager to activate a window, as a task bar does, and
// waits until it has: the manager's own choice of focus after a window went
// comes before it.
bool activate(Display* x, ::Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
        &event);
    XSync(x, False);
    return eventually([&] {
        std::vector<long> active = test::long_property(x, DefaultRootWindow(x),
            "_NET_ACTIVE_WINDOW", XA_WINDOW);
        return active.size() == 1 && ::Window(active[0]) == window;
    });
}

// Whether a menu shows: an override-redirect window on the screen.
bool menu_shows(Display* x)
{
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    bool shows = false;
    for (unsigned int i = 0; i < count; i++) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(x, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable && attributes.width > 1)
            shows = true;
    }
    if (children != nullptr)
        XFree(children);
    return shows;
}

BWindow* window_titled(const std::string& title)
{
    for (int32 i = 0; be_app->WindowAt(i) != nullptr; i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window->Lock()) {
            bool named = title == window->Title();
            window->Unlock();
            if (named)
                return window;
        }
    }
    return nullptr;
}

bool has_atom(Display* x, ::Window window, const char* property, const char* atom)
{
    std::vector<long> atoms = test::long_property(x, window, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), long(XInternAtom(x, atom, False))) != atoms.end();
}

// A text that a view shows cut off, as "name: text", or "" when every text of
// the window fits its view and every view lies inside the window.
std::string clipped_text(BWindow* window)
{
    if (!window->Lock())
        return "not lockable";
    std::string clipped;
    BRect bounds = window->Bounds();
    std::vector<BView*> pending;
    for (int32 i = 0; i < window->CountChildren(); i++)
        pending.push_back(window->ChildAt(i));
    while (!pending.empty() && clipped.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        for (int32 i = 0; i < view->CountChildren(); i++)
            pending.push_back(view->ChildAt(i));
        if (view->IsHidden())
            continue;
        const char* text = nullptr;
        if (auto* string = dynamic_cast<BStringView*>(view))
            text = string->Text();
        else if (auto* control = dynamic_cast<BControl*>(view))
            text = control->Label();
        if (text == nullptr || text[0] == '\0')
            continue;
        BRect shown = view->ConvertToScreen(view->Bounds());
        shown.OffsetBy(-window->Frame().LeftTop());
        font_height height;
        view->GetFontHeight(&height);
        bool inside = bounds.Contains(shown);
        bool fits = view->StringWidth(text) <= view->Bounds().Width() + 1
            && height.ascent + height.descent <= view->Bounds().Height() + 2;
        if (!inside || !fits)
            clipped = std::string(view->Name()) + ": " + text;
    }
    window->Unlock();
    return clipped;
}

std::string artefact_folder()
{
    std::string folder = TEST_DESKTOP_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

// What the manager is told a window is.
struct Identity {
    std::string instance, className;
    std::vector<long> pid;
    std::vector<long> icon;
    test::TextProperty name;
    std::string utf8Name;
};

Identity identity_of(Display* x, ::Window window)
{
    Identity identity;
    XClassHint hint{};
    if (XGetClassHint(x, window, &hint)) {
        identity.instance = hint.res_name;
        identity.className = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    identity.pid = test::long_property(x, window, "_NET_WM_PID", XA_CARDINAL);
    identity.icon = test::long_property(x, window, "_NET_WM_ICON", XA_CARDINAL);
    identity.name = test::text_property(x, window, "WM_NAME");
    identity.utf8Name = test::window_name(x, window);
    return identity;
}

// A dialog the user opens from the editor's menus with the keyboard, and the
// key that closes it again.
struct DialogCase {
    const char* name;
    KeySym menu;
    KeySym item;
    KeySym close;
    bool alert;
};

// The desktop at a resolution: its screen and the Xft.dpi it names.
SecondXClient::Desktop desktop_at(int dpi)
{
    SecondXClient::Desktop desktop;
    desktop.width = dpi > 96 ? 2560 : 1280;
    desktop.height = dpi > 96 ? 1600 : 800;
    desktop.dpi = dpi;
    desktop.resourceDpi = dpi;
    desktop.windowManager = true;
    return desktop;
}

} // namespace

class X11Desktop : public ::testing::TestWithParam<int> {};

// The editor and the player under a real window manager: what the manager is
// told of every window, and every dialog the user opens from the editor sized
// to what it holds, above the editor, with no text cut off; screenshots of
// each are kept.
TEST_P(X11Desktop, EveryWindowTellsTheManagerWhatItIsAndDialogsFitTheirContent)
{
    int dpi = GetParam();
    float scale = float(dpi / 96);
    SecondXClient client(desktop_at(dpi));
    // The kit's display opens once the desktop names its resolution.
    ASSERT_TRUE(client.Connect(SecondXClient::KitDisplay::Later));
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);
    x11walk::Hands hands(x);

    std::string song = walk::write_song();
    walk::write_lyrics(walk::lyrics_beside());
    RunningHost host({{song}, {test::displayer_addon(), walk::private_editor()}, true});
    BWindow* editor = x11walk::shown_window(x, walk::kBesideTitle);
    ASSERT_NE(editor, nullptr);
    ::Window editorX = test::top_level_named(x, walk::kBesideTitle);
    ::Window playerX = test::top_level_named(x, kPlayerTitle);
    ASSERT_NE(playerX, 0u);

    for (::Window window : {editorX, playerX}) {
        Identity seen = identity_of(x, window);
        SCOPED_TRACE(seen.utf8Name);
        EXPECT_EQ(seen.instance, program_invocation_short_name);
        EXPECT_FALSE(seen.className.empty());
        EXPECT_EQ(seen.pid, std::vector<long>{long(getpid())});
        EXPECT_EQ(seen.name.text, seen.utf8Name);
        EXPECT_EQ(seen.name.type, "STRING");
    }
    // The editor shows the add-on's own icon.
    std::vector<long> icon = identity_of(x, editorX).icon;
    ASSERT_EQ(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32);
    EXPECT_TRUE(std::any_of(icon.begin() + 2, icon.end(), [](long p) { return (p >> 24) != 0; }));

    // The editor itself, its tool-bar pictures drawn for the screen's density.
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    snooze(300000);
    {
        x11walk::ScreenShot shot(x);
        BRect content = test::content_on_screen(x, editorX);
        EXPECT_TRUE(shot.Save(content, artefact_folder() + "/editor-" + std::to_string(dpi) + "dpi.png"));
        BRect toolBar;
        {
            BAutolock locked(editor);
            BView* tools = editor->FindView("ToolBar");
            ASSERT_NE(tools, nullptr);
            toolBar = tools->ConvertToScreen(tools->Bounds());
        }
        toolBar = BRect(toolBar.left * scale, toolBar.top * scale, (toolBar.right + 1) * scale - 1,
            (toolBar.bottom + 1) * scale - 1);
        EXPECT_GT(shot.ColouredIn(toolBar), 300 * scale * scale) << "no tool-bar pictures";
        if (scale >= 2) {
            // A picture only enlarged is made of blocks of 2 x 2 equal pixels.
            int32 detailed = 0;
            for (int32 y = int32(toolBar.top); y + 1 <= int32(toolBar.bottom); y += 2)
                for (int32 x = int32(toolBar.left); x + 1 <= int32(toolBar.right); x += 2) {
                    uint32 p = shot.At(x, y);
                    detailed += p != shot.At(x + 1, y) || p != shot.At(x, y + 1)
                            || p != shot.At(x + 1, y + 1) ? 1 : 0;
                }
            EXPECT_GT(detailed, 200) << "the pictures are the small ones enlarged";
        }
    }

    const DialogCase kDialogs[] = {
        {"about", XK_h, XK_a, XK_Return, false},
        {"fine-time-tag", XK_e, XK_f, XK_Escape, false},
        {"common-preferences", XK_t, XK_s, XK_Escape, false},
        {"preferences", XK_t, XK_p, XK_Escape, false},
        {"delete-all-tags-alert", XK_e, XK_d, XK_n, true},
        {"tap-test", XK_t, XK_t, XK_Escape, false},
    };
    std::string folder = artefact_folder();
    std::cout << "Screenshots of the dialogs: " << folder << std::endl;
    BRect editorFrame = test::content_on_screen(x, editorX);
    for (const DialogCase& dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        std::vector<::Window> before = client_list(x);
        ASSERT_TRUE(activate(x, editorX));
        ASSERT_TRUE(eventually([&] { return editor->IsActive(); }));
        hands.AltKey(dialog.menu);
        ASSERT_TRUE(eventually([&] { return menu_shows(x); })) << "the menu did not open";
        hands.Key(dialog.item);
        ::Window shown = new_client(x, before);
        ASSERT_NE(shown, 0u) << "no window opened";
        Identity seen = identity_of(x, shown);
        // The window that asks waits for an alert's answer, holding its lock; the
        // alert counts as waiting a moment after the server has mapped it.
        BWindow* window = nullptr;
        eventually([&] {
            window = dialog.alert ? kit::last_waiting_alert() : window_titled(seen.utf8Name);
            return window != nullptr;
        });
        ASSERT_NE(window, nullptr) << seen.utf8Name;
        if (dialog.alert) {
            EXPECT_EQ(seen.utf8Name, "Vorlane Editor");
        }
        EXPECT_EQ(seen.name.text, seen.utf8Name) << seen.name.type;
        EXPECT_EQ(seen.pid, std::vector<long>{long(getpid())});
        EXPECT_EQ(seen.icon.size(), 2u + 32 * 32) << "no icon";

        ::Window owner = 0;
        XGetTransientForHint(x, shown, &owner);
        EXPECT_EQ(owner, editorX);
        EXPECT_TRUE(has_atom(x, shown, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));

        // A fixed size that fits what the window holds, not the editor's,
        // once what it holds has come (the common preferences' parts come
        // from every program that has some).
        if (!dialog.alert) {
            EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
        }
        BRect content;
        EXPECT_TRUE(eventually([&] {
            content = test::content_on_screen(x, shown);
            BAutolock locked(window);
            return content.Width() + 1 == (window->Bounds().Width() + 1) * scale
                && content.Height() + 1 == (window->Bounds().Height() + 1) * scale;
        }));
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints(x, shown, &hints, &supplied);
        EXPECT_EQ(hints.min_width, hints.max_width);
        EXPECT_EQ(hints.min_width, content.IntegerWidth() + 1);
        EXPECT_EQ(hints.min_height, content.IntegerHeight() + 1);
        if (window->Lock()) {
            BRect held;
            for (int32 i = 0; i < window->CountChildren(); i++)
                held = held.IsValid() ? held | window->ChildAt(i)->Frame() : window->ChildAt(i)->Frame();
            EXPECT_EQ(held.IntegerWidth(), window->Bounds().IntegerWidth());
            EXPECT_EQ(held.IntegerHeight(), window->Bounds().IntegerHeight());
            window->Unlock();
        }
        EXPECT_EQ(clipped_text(window), "");
        if (dialog.alert) {
            // Over the window that asks.
            BPoint middle((content.left + content.right) / 2, (content.top + content.bottom) / 2);
            EXPECT_TRUE(editorFrame.Contains(middle));
        }

        // The frame reaches the server after the window has drawn it.
        snooze(300000);
        x11walk::ScreenShot shot(x);
        ASSERT_TRUE(shot.IsValid());
        std::vector<long> extents = test::frame_extents(x, shown);
        BRect framed = content;
        if (extents.size() == 4)
            framed = BRect(content.left - float(extents[0]), content.top - float(extents[2]),
                content.right + float(extents[1]), content.bottom + float(extents[3]));
        EXPECT_TRUE(shot.Save(framed,
            folder + "/" + dialog.name + "-" + std::to_string(dpi) + "dpi.png"));

        hands.Key(dialog.close);
        EXPECT_TRUE(eventually([&] { return !is_viewable(x, shown); })) << "did not close";
        // Closing the common preferences tells every program their values
        // again, and the editor relabels its menus.
        EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, X11Desktop, ::testing::Values(96, 192),
    [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "dpi"; });

namespace {

// The window with the manager's frame around it, on the screen.
BRect framed(Display* x, ::Window window)
{
    BRect content = test::content_on_screen(x, window);
    std::vector<long> extents = test::frame_extents(x, window);
    if (extents.size() != 4)
        return content;
    return BRect(content.left - float(extents[0]), content.top - float(extents[2]),
        content.right + float(extents[1]), content.bottom + float(extents[3]));
}

} // namespace

// The editor beside the player under a window manager: their frames do not
// overlap, the editor follows the player by the player's own move, and stays
// on the screen when the player goes near its edge.
TEST(X11Desktop, TheEditorFollowsThePlayerFrameBesideFrameAndStaysOnTheScreen)
{
    SecondXClient client(desktop_at(96));
    ASSERT_TRUE(client.Connect());
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);

    std::string song = walk::write_song();
    walk::write_lyrics(walk::lyrics_beside());
    RunningHost host({{song}, {test::displayer_addon(), walk::private_editor()}, true});
    ASSERT_NE(x11walk::shown_window(x, walk::kBesideTitle), nullptr);
    ::Window editor = test::top_level_named(x, walk::kBesideTitle);
    ::Window player = test::top_level_named(x, kPlayerTitle);
    ASSERT_TRUE(eventually([&] {
        return test::frame_extents(x, editor).size() == 4 && test::frame_extents(x, player).size() == 4;
    }));
    {
        x11walk::ScreenShot shot(x);
        BRect screen(0, 0, 1279, 799);
        EXPECT_TRUE(shot.Save(screen, artefact_folder() + "/editor-beside-player-96dpi.png"));
    }
    BRect editorFramed = framed(x, editor), playerFramed = framed(x, player);
    EXPECT_LT(editorFramed.right, playerFramed.left) << "the frames overlap";
    BPoint offset = test::content_on_screen(x, editor).LeftTop()
        - test::content_on_screen(x, player).LeftTop();

    // The manager moves the player as the user drags it.
    auto move_player = [&](BPoint to) {
        XMoveWindow(x, player, int(to.x), int(to.y));
        XSync(x, False);
        return eventually([&] { return test::content_on_screen(x, player).LeftTop() == to; });
    };
    BPoint to = test::content_on_screen(x, player).LeftTop() + BPoint(40, 100);
    ASSERT_TRUE(move_player(to));
    EXPECT_TRUE(eventually([&] {
        return test::content_on_screen(x, editor).LeftTop() == to + offset;
    })) << test::content_on_screen(x, editor).LeftTop().x << ","
        << test::content_on_screen(x, editor).LeftTop().y;

    BRect screen(0, 0, 1279, 799);
    ASSERT_TRUE(move_player(BPoint(to.x, 700)));
    EXPECT_TRUE(eventually([&] {
        BRect now = framed(x, editor);
        return now.bottom <= screen.bottom && now.top >= screen.top
            && test::content_on_screen(x, editor).top > editorFramed.top + 100;
    })) << framed(x, editor).top << " to " << framed(x, editor).bottom;
}

// The open panel under a window manager: a dialog of the editor, whose folder
// pop-up opens over the list and leaves the list as it was.
TEST(X11Desktop, TheOpenPanelIsTheEditorsDialogAndItsFolderPopUpKeepsTheList)
{
    SecondXClient client(desktop_at(96));
    ASSERT_TRUE(client.Connect());
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);
    x11walk::Hands hands(x);

    std::string song = walk::write_song();
    walk::write_lyrics(walk::lyrics_beside());
    RunningHost host({{song}, {test::displayer_addon(), walk::private_editor()}, true});
    BWindow* editor = x11walk::shown_window(x, walk::kBesideTitle);
    ASSERT_NE(editor, nullptr);
    // Names wider than the pop-up, so that the list shows beside it.
    for (const char* name : {"A song with a long name of its own.txt", "Another song's lyrics in here.lrc",
             "Third lyrics file with a long name.txt"})
        std::ofstream(test::temp_root() + "/home/" + name) << "[00:01]la\n";
    ::Window editorX = test::top_level_named(x, walk::kBesideTitle);
    std::vector<::Window> before = client_list(x);
    ASSERT_TRUE(activate(x, editorX));
    hands.Key(XK_o, false, true);
    ::Window panelX = new_client(x, before);
    ASSERT_NE(panelX, 0u);
    ::Window owner = 0;
    XGetTransientForHint(x, panelX, &owner);
    EXPECT_EQ(owner, editorX);
    EXPECT_TRUE(has_atom(x, panelX, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));

    BWindow* panel = window_titled(test::window_name(x, panelX));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    BRect pathField, list;
    {
        BAutolock locked(panel);
        BView* field = panel->FindView("PathMenu");
        ASSERT_NE(field, nullptr);
        pathField = field->ConvertToScreen(field->Bounds());
        BView* files = panel->FindView("FileList");
        ASSERT_NE(files, nullptr);
        list = files->ConvertToScreen(files->Bounds());
    }
    snooze(300000);
    x11walk::ScreenShot shut(x);
    EXPECT_TRUE(shut.Save(framed(x, panelX), artefact_folder() + "/open-panel-96dpi.png"));
    hands.Click(pathField.LeftTop() + BPoint(pathField.Width() - 20, pathField.Height() / 2));
    ASSERT_TRUE(eventually([&] { return menu_shows(x); }));
    snooze(300000);
    x11walk::ScreenShot open(x);
    EXPECT_TRUE(open.Save(framed(x, panelX), artefact_folder() + "/open-panel-folder-pop-up-96dpi.png"));
    // The pop-up covers part of the list; what shows beside it is as before.
    BRect beside(pathField.left + 150, pathField.bottom + 4, list.right - 20, pathField.bottom + 70);
    EXPECT_GT(shut.DrawnIn(beside), 100) << "no file names beside the pop-up";
    EXPECT_EQ(open.DrawnIn(beside), shut.DrawnIn(beside));
    hands.Key(XK_Escape);
    EXPECT_TRUE(eventually([&] { return !menu_shows(x); }));
}
