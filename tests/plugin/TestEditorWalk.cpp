#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>

#include "EditorDriver.h"
#include "EditorWalk.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using test::EditorDriver;
using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;
namespace walk = test::walk;

namespace {

// The player reports its position once per request; a stamp may use a report
// a few refreshes of the editor old on a busy machine.
constexpr int32 kStampSlackMs = 300;

RunningHost::Options options(const std::string& song, const std::string& editor)
{
    return {{song}, {test::displayer_addon(), editor}, true};
}

bool beside(BRect editor, BRect player)
{
    return editor.right < player.left && editor.top < player.bottom && player.top < editor.bottom;
}

// Presses Space on the current line while the song plays; the position before
// and after the press.
std::pair<int32, int32> stamp(RunningHost& host, BWindow* editor)
{
    int32 before = walk::position(host);
    harness::press_key(editor, ' ');
    EXPECT_EQ(harness::wait_for_idle(), B_OK);
    return {before, walk::position(host)};
}

std::string without_tag(const std::string& line)
{
    size_t end = line.find(']');
    return line.starts_with("[") && end != std::string::npos ? line.substr(end + 1) : line;
}

// The line's text led by an extended tag of that time.
std::string tagged(int32 ms, const std::string& line)
{
    char tag[16];
    snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
    return tag + without_tag(line);
}

} // namespace

// A user's first session: the editor stands beside the player, the user opens
// Shift-JIS CR-LF lyrics through the open panel, stamps three lines while the
// song plays, nudges one, shifts all through the fine-shift dialog and saves;
// the file keeps its encoding, its line ends and every other byte. The next
// session starts where the first ended; the language changes through the
// Displayer's preferences.
TEST(EditorWalk, TimeASongSaveItAndComeBack)
{
    std::string song = walk::write_song();
    std::string lyrics = walk::write_lyrics(walk::lyrics_elsewhere());
    std::string editorAddOn = walk::private_editor();
    const std::vector<std::string>& original = walk::lyrics_lines();
    BRect lastFrame;
    {
        RunningHost host(options(song, editorAddOn));
        EditorDriver driver(walk::kNewTitle);
        BWindow* editor = driver.window;
        ASSERT_NE(editor, nullptr);
        walk::Seen seen = walk::look_at(editor);
        EXPECT_TRUE(beside(seen.frame, host.Window()->Frame()));
        EXPECT_EQ(seen.markedMode, "T) To the Hundredth [xx:xx:xx]");

        // Through the open panel, which starts in the home folder: into
        // Lyrics, then the file.
        driver.Key('o', B_COMMAND_KEY);
        BWindow* open = EditorDriver::ShownPanel(EditorDriver::kOpenPanelTitle);
        ASSERT_NE(open, nullptr);
        harness::press_key(open, 'l');
        harness::press_key(open, B_ENTER);
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        harness::press_key(open, 'w');
        harness::press_key(open, B_ENTER);
        ASSERT_TRUE(driver.TitleBecomes(walk::kElsewhereTitle));
        seen = walk::look_at(editor);
        EXPECT_NE(seen.status.find("[Ext] SJIS <CRLF>"), std::string::npos) << seen.status;
        ASSERT_EQ(seen.Lines(), original);

        std::vector<std::pair<int32, int32>> pressed;
        for (int i = 0; i < 3; i++) {
            pressed.push_back(stamp(host, editor));
            snooze(200000);
        }
        std::vector<std::string> stamped = walk::look_at(editor).Lines();
        ASSERT_EQ(stamped.size(), original.size());
        for (int i = 0; i < 3; i++) {
            int32 tag = walk::extended_tag_ms(stamped[i]);
            EXPECT_GE(tag, pressed[i].first - kStampSlackMs) << stamped[i];
            EXPECT_LE(tag, pressed[i].second + kStampSlackMs) << stamped[i];
            EXPECT_EQ(without_tag(stamped[i]), without_tag(original[i]));
        }

        driver.Key(B_UP_ARROW);
        driver.Key('+');
        std::vector<std::string> nudged = walk::look_at(editor).Lines();
        EXPECT_EQ(walk::extended_tag_ms(nudged[2]), walk::extended_tag_ms(stamped[2]) + 10);

        driver.Choose("E) Edit/F) Fine-Shift All Time Tags...");
        BWindow* dialog = EditorDriver::ShownPanel("Fine-Shift All Time Tags");
        ASSERT_NE(dialog, nullptr);
        harness::type_text(dialog, "+1500");
        harness::press_key(dialog, B_ENTER);
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
        std::vector<std::string> expected = original;
        for (int i = 0; i < 3; i++)
            expected[i] = tagged(walk::extended_tag_ms(nudged[i]) + 1500, original[i]);
        // A standard tag moves by the amount rounded to its own second.
        expected[3] = "[00:11]" + without_tag(original[3]);
        EXPECT_EQ(walk::look_at(editor).Lines(), expected);

        driver.Key('s', B_COMMAND_KEY);
        EXPECT_EQ(walk::file_bytes(lyrics), walk::lyrics_bytes(expected));
        seen = walk::look_at(editor);
        ASSERT_FALSE(seen.history.empty());
        EXPECT_NE(seen.history[0].find("Walk Lyrics.txt"), std::string::npos) << seen.history[0];

        // The user puts the editor below the player, then moves the player.
        harness::drag_window(editor, BPoint(430, 420));
        BPoint player = host.Window()->Frame().LeftTop();
        harness::move_window(host.Window(), player + BPoint(-300, 10));
        EXPECT_TRUE(eventually([&] {
            return walk::look_at(editor).frame.LeftTop() == BPoint(130, 430);
        })) << walk::look_at(editor).frame.LeftTop().x << ","
            << walk::look_at(editor).frame.LeftTop().y;
        driver.Key('d', B_COMMAND_KEY);
        EXPECT_EQ(walk::look_at(editor).markedMode, "D) Down to the Second [xx:xx]");
        lastFrame = walk::look_at(editor).frame;
        // Closing the player's window quits the player with its add-ons.
        harness::close_window(host.Window());
        ASSERT_TRUE(eventually([] { return harness::find_window(walk::kElsewhereTitle) == nullptr; }));
    }

    RunningHost host(options(song, editorAddOn));
    // The second start shows a new document where and how the first ended.
    EditorDriver driver(walk::kNewTitle);
    BWindow* editor = driver.window;
    ASSERT_NE(editor, nullptr);
    walk::Seen seen = walk::look_at(editor);
    EXPECT_EQ(seen.frame, lastFrame);
    EXPECT_EQ(seen.markedMode, "D) Down to the Second [xx:xx]");
    ASSERT_FALSE(seen.history.empty());
    EXPECT_NE(seen.history[0].find("Walk Lyrics.txt"), std::string::npos) << seen.history[0];
    // The open panel starts in the lyrics folder, where the file is.
    driver.Key('o', B_COMMAND_KEY);
    BWindow* open = EditorDriver::ShownPanel(EditorDriver::kOpenPanelTitle);
    ASSERT_NE(open, nullptr);
    harness::press_key(open, 'w');
    harness::press_key(open, B_ENTER);
    EXPECT_TRUE(driver.TitleBecomes(walk::kElsewhereTitle));

    // The preferences window is the Displayer's; its language choice reaches
    // the editor as a notice.
    driver.Key('p', B_COMMAND_KEY);
    BWindow* prefs = EditorDriver::ShownPanel("Preferences");
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(harness::choose_in_menu_field(prefs, "Language", "日本語"), B_OK);
    harness::click(prefs, harness::find_view(prefs, "OK")->Frame().LeftTop() + BPoint(5, 5));
    EXPECT_TRUE(eventually([&] {
        seen = walk::look_at(editor);
        return !seen.menus.empty() && seen.menus[0] == "F) ファイル";
    })) << (seen.menus.empty() ? "" : seen.menus[0]);
    EXPECT_EQ(seen.menus,
        (std::vector<std::string>{"F) ファイル", "E) 編集", "M) モード", "P) 再生", "T) ツール", "H) ヘルプ"}));
    EXPECT_NE(seen.status.find("スペースでタイムタグを打つ"), std::string::npos) << seen.status;

    // The tool tips speak it too: back in the editor, the pointer rests on
    // the save button.
    BView* save = harness::find_view(editor, "TBSave");
    ASSERT_NE(save, nullptr);
    editor->Lock();
    BPoint onSave = save->ConvertToScreen(save->Bounds().LeftTop() + BPoint(8, 8))
        - editor->Frame().LeftTop();
    editor->Unlock();
    harness::click(editor, onSave + BPoint(0, 60));
    harness::mouse_move(editor, onSave);
    harness::mouse_move(editor, onSave + BPoint(1, 1));
    EXPECT_TRUE(eventually([] { return walk::open_tip_text() == " 上書き保存 "; }))
        << walk::open_tip_text();
}

// Only a user who has never run the editor finds the lyrics of the song that
// plays opened for them, and only when they are there: a song without lyrics
// leaves a new document and asks nothing.
TEST(FirstStart, OpensThePlayingSongsLyricsOnlyOnceAndOnlyWhenThere)
{
    std::string settings = test::temp_root() + "/config/TOVALI";
    std::filesystem::remove_all(settings);
    std::string song = walk::write_song();
    RunningHost::Options editorOnly{{song}, {test::editor_addon()}, true};
    {
        RunningHost host(editorOnly);
        ASSERT_NE(harness::find_window(walk::kNewTitle, 5000000), nullptr);
        EXPECT_EQ(harness::find_alert(1000000), nullptr);
        EXPECT_NE(harness::find_window(walk::kNewTitle), nullptr);
    }
    // A new user again, now with lyrics beside the song.
    std::filesystem::remove_all(settings);
    walk::write_lyrics(walk::lyrics_beside());
    {
        RunningHost host(editorOnly);
        EXPECT_NE(harness::find_window(walk::kBesideTitle, 5000000), nullptr);
    }
    RunningHost host(editorOnly);
    ASSERT_NE(harness::find_window(walk::kNewTitle, 5000000), nullptr);
    EXPECT_EQ(harness::find_window(walk::kBesideTitle, 1000000), nullptr);
}
