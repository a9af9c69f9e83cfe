#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <app/Application.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <png.h>
#include <interface/ListView.h>
#include <interface/TextView.h>
#include <interface/Window.h>

#include "EditorWalk.h"
#include "X11Walk.h"
#include "common/Eventually.h"
#include "editor/EditViewInterface.h"
#include "editor/VorlaneEView.h"
#include "host/RunningHost.h"
#include "kit/interface/X11TestSupport.h"
#include "plugin/VorlaneEWin.h"

using test::eventually;
using test::RunningHost;
namespace walk = test::walk;
using test::x11walk::Hands;
using test::x11walk::on_screen;
using test::x11walk::ScreenShot;
using test::x11walk::shown_window;

namespace {

// Where the editor shows its menu bar and its first lines, on the screen.
struct EditorPlaces {
    BRect window;
    BRect menuBar;
    BRect toolBar;
    BRect firstLines;
    // The last line, Japanese text without a tag.
    BRect lastLine;
};

// The band of one line of either edit view, in the view's coordinates.
BRect line_band(BView* lines, int32 index)
{
    if (auto* list = dynamic_cast<BListView*>(lines))
        return list->ItemFrame(index);
    auto* text = dynamic_cast<BTextView*>(lines);
    float top = text->TextRect().top + text->TextHeight(0, index - 1);
    return BRect(0, top, lines->Bounds().right, top + text->LineHeight(index));
}

EditorPlaces places_of(BWindow* editor)
{
    EditorPlaces places;
    auto* window = dynamic_cast<TVorlaneEWin*>(editor);
    if (window == nullptr || !editor->Lock())
        return places;
    places.window = editor->Frame();
    BView* bar = editor->FindView("MenuBar");
    places.menuBar = bar->ConvertToScreen(bar->Bounds());
    if (BView* tools = editor->FindView("ToolBar"))
        places.toolBar = tools->ConvertToScreen(tools->Bounds());
    auto* lines = dynamic_cast<BView*>(window->EditorView()->CurrentEditView());
    BRect shown = lines->ConvertToScreen(lines->Bounds());
    places.firstLines = BRect(shown.left, shown.top, shown.right - 2, shown.top + 40);
    places.lastLine = lines->ConvertToScreen(line_band(lines, 5));
    places.lastLine.right = places.lastLine.left + 150;
    editor->Unlock();
    return places;
}

std::string artefact_folder()
{
    std::string folder = TEST_ARTEFACT_DIR;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

// The walk of a first session on a real X server: the editor opens beside the
// player on the playing song's Shift-JIS lyrics, stamps and saves through keys
// the server delivers, and shows its menus and Japanese lines in every mode.
TEST(X11EditorWalk, StampAndSaveThroughTheServerAndShowEveryMode)
{
    test::SecondXClient client;
    ASSERT_TRUE(client.Connect());
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);
    Hands hands(x);

    std::string song = walk::write_song();
    std::string lyrics = walk::write_lyrics(walk::lyrics_beside());
    std::string editorAddOn = walk::private_editor();
    RunningHost host({{song}, {test::displayer_addon(), editorAddOn}, true});
    BWindow* editor = shown_window(x, walk::kBesideTitle);
    ASSERT_NE(editor, nullptr) << "the lyrics of the playing song did not open";
    EditorPlaces places = places_of(editor);
    EXPECT_LT(places.window.right, host.Window()->Frame().left);

    // The editor may show the lyrics as the song begins; a stamp in its first
    // hundredth would read as no time at all.
    ASSERT_TRUE(eventually([&] { return walk::position(host) > 100; }));
    // A click on the first line gives the editor the keyboard.
    hands.Click(places.firstLines.LeftTop() + BPoint(20, 4));
    for (int i = 0; i < 3; i++) {
        int32 before = walk::extended_tag_ms(walk::lyrics_lines()[i]);
        hands.Key(XK_space);
        ASSERT_TRUE(eventually([&] {
            int32 tag = walk::extended_tag_ms(walk::look_at(editor).Lines()[i]);
            return tag > 0 && tag != before;
        })) << "line " << i << " was not stamped";
        snooze(200000);
    }
    int32 stamped = walk::extended_tag_ms(walk::look_at(editor).Lines()[2]);
    hands.Key(XK_Up);
    hands.Key(XK_plus, true);
    ASSERT_TRUE(eventually([&] {
        return walk::extended_tag_ms(walk::look_at(editor).Lines()[2]) == stamped + 10;
    }));
    std::string expected = walk::lyrics_bytes(walk::look_at(editor).Lines());
    hands.Key(XK_s, false, true);
    EXPECT_TRUE(eventually([&] { return walk::file_bytes(lyrics) == expected; }));

    const struct {
        KeySym shortcut;
        const char* name;
        const char* marked;
    } kModes[] = {
        {XK_t, "tag-input-extended", "T) To the Hundredth [xx:xx:xx]"},
        {XK_d, "tag-input-standard", "D) Down to the Second [xx:xx]"},
        {XK_e, "free-edit", "E) Edit Freely"},
    };
    std::string folder = artefact_folder();
    std::cout << "Screenshots of the editor in each mode: " << folder << std::endl;
    for (const auto& mode : kModes) {
        hands.Key(mode.shortcut, false, true);
        ASSERT_TRUE(eventually([&] { return walk::look_at(editor).markedMode == mode.marked; }));
        places = places_of(editor);
        // The frame reaches the server after the window has drawn it.
        snooze(300000);
        ScreenShot shot(x);
        ASSERT_TRUE(shot.IsValid());
        EXPECT_TRUE(shot.Save(places.window, folder + "/editor-" + mode.name + ".png"));
        EXPECT_GT(shot.DrawnIn(places.menuBar), 150) << mode.name << ": no menu titles";
        ASSERT_TRUE(places.toolBar.IsValid()) << "no tool bar";
        EXPECT_GT(shot.ColouredIn(places.toolBar), 300) << mode.name << ": no tool-bar pictures";
        EXPECT_GT(shot.DrawnIn(places.firstLines), 400) << mode.name << ": no lyrics";
        EXPECT_GT(shot.DrawnIn(places.lastLine), 100) << mode.name << ": no Japanese line";
    }

    // The player's window moved on the server, as a window manager would move
    // it, takes the editor along.
    ::Window player = test::top_level_named(x, "Orbeat - Walk Song");
    ASSERT_NE(player, 0u);
    BPoint before = places_of(editor).window.LeftTop();
    BPoint playerBefore = host.Window()->Frame().LeftTop();
    XMoveWindow(x, player, int(playerBefore.x) + 60, int(playerBefore.y) + 200);
    XSync(x, False);
    EXPECT_TRUE(eventually([&] {
        return places_of(editor).window.LeftTop() == before + BPoint(60, 200)
            && on_screen(x, test::top_level_named(x, walk::kBesideTitle))
            == before + BPoint(60, 200);
    }));
}
