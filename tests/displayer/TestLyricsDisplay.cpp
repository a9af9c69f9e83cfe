#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "EditorDriver.h"
#include "SiblingUser.h"
#include "common/Eventually.h"
#include "displayer/VorlaneLyricsView.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/LyricsName.h"
#include "player/Orbeat_FrontEnd.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

TVorlaneLyricsView* lyrics_view(BWindow* window)
{
    return static_cast<TVorlaneLyricsView*>(harness::find_view(window, "LyricsView"));
}

// The highlighted line once the display has caught up.
bool shows_line(BWindow* window, int32 line)
{
    return eventually([&] {
        harness::wait_for_idle();
        if (!window->Lock())
            return false;
        bool shown = lyrics_view(window)->CurrentLine() == line;
        window->Unlock();
        return shown;
    });
}

// The highlighted word of the highlighted line once the display has caught up.
bool shows_word(BWindow* window, int32 line, int32 word)
{
    return eventually([&] {
        harness::wait_for_idle();
        if (!window->Lock())
            return false;
        bool shown = lyrics_view(window)->CurrentLine() == line
            && lyrics_view(window)->CurrentWord() == word;
        window->Unlock();
        return shown;
    });
}

// The display is opened from the preferences window's button, as a user finds it.
BWindow* open_display(RunningHost& host)
{
    BWindow* prefs = test::open_sibling_prefs(host);
    if (prefs == nullptr)
        return nullptr;
    status_t clicked = harness::click_view(prefs, "LyricsDisplay");
    EXPECT_EQ(clicked, B_OK);
    return clicked == B_OK ? harness::find_window("Lyrics", 3000000) : nullptr;
}

int32 shown_line(BWindow* window)
{
    if (!window->Lock())
        return -2;
    int32 line = lyrics_view(window)->CurrentLine();
    window->Unlock();
    return line;
}

int32 song_position(RunningHost& host)
{
    int32 position = 0;
    host.OnAppThread([&] { position = host.App()->GetPlayback().Position(); });
    return position;
}

// Waits for the display to move on from the line it shows, and returns the
// player's position at that moment, or -1 when it does not move on.
int32 position_when_it_moves_on(RunningHost& host, BWindow* window)
{
    int32 from = shown_line(window);
    int32 position = -1;
    eventually([&] {
        if (shown_line(window) == from)
            return false;
        position = song_position(host);
        return true;
    });
    return position;
}

// Writes the file as a safe save does: a new file beside it, renamed onto it.
void replace_lyrics(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".new";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(temporary, path);
}

} // namespace

TEST(LyricsDisplay, HighlightsThePassedLineFollowsSeeksAndRereadsTheFileWhenItChanges)
{
    std::string song = RunningHost::DemoSong();
    std::string lyrics = lyrics_fname(song.c_str());
    std::ofstream(lyrics) << "[00:00:00]first\nno tag here\n[00:04:00]second\n[00:08:00]third\n";
    RunningHost host({{song}, {test::displayer_addon()}, false});
    BWindow* window = open_display(host);
    ASSERT_NE(window, nullptr);

    const struct {
        int32 position;
        int32 line;
    } kSeeks[] = {{500, 0}, {3999, 0}, {4000, 2}, {5000, 2}, {9000, 3}, {3999, 0}};
    for (const auto& seek : kSeeks) {
        host.OnAppThread([&] { host.App()->SeekTo(seek.position); });
        EXPECT_TRUE(shows_line(window, seek.line)) << seek.position;
    }
    // The highlighted line is drawn in the middle, in the current-line colours.
    float middle = window->Bounds().Height() / 2;
    EXPECT_EQ(harness::pixel_at(window, BPoint(2, middle)), make_color(51, 51, 0));

    // Replaced as the editor saves it, the file is read again.
    replace_lyrics(lyrics, "[00:00:00]first\n[00:03:00]moved\n");
    EXPECT_TRUE(shows_line(window, 1));
    // Written in place, too.
    std::ofstream(lyrics, std::ios::trunc) << "[00:00:00]first\n[00:01:00]a\n[00:02:00]b\n";
    EXPECT_TRUE(shows_line(window, 2));

    // A file that cannot be read leaves a notice and no highlight, and no alert.
    std::filesystem::remove(lyrics);
    EXPECT_TRUE(shows_line(window, -1));
    EXPECT_EQ(harness::find_alert(200000), nullptr);
    // Once it is there again, it shows.
    replace_lyrics(lyrics, "[00:00:00]back\n");
    EXPECT_TRUE(shows_line(window, 0));
}

TEST(LyricsDisplay, FollowsTheHostToTheNextSong)
{
    std::string song = RunningHost::DemoSong();
    std::ofstream(lyrics_fname(song.c_str())) << "[00:00:00]first\nno tag here\n";
    std::string next = std::filesystem::path(song).parent_path() / "Next Song.wav";
    std::filesystem::copy_file(song, next, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(lyrics_fname(next.c_str())) << "[00:00:00]other\n[00:01:00]song\n";
    RunningHost host({{song, next}, {test::displayer_addon()}, false});
    BWindow* window = open_display(host);
    ASSERT_NE(window, nullptr);
    host.OnAppThread([&] { host.App()->SeekTo(1500); });
    EXPECT_TRUE(shows_line(window, 0));

    ASSERT_EQ(harness::choose_menu_item(host.Window(), "Playback/Next"), B_OK);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    host.OnAppThread([&] { host.App()->SeekTo(1500); });
    EXPECT_TRUE(shows_line(window, 1));
}

TEST(LyricsDisplay, FollowsTheEditorsUnsavedStampsWordByWordAndTheFileOnceTheEditorLetsItGo)
{
    std::string song = RunningHost::DemoSong();
    std::string lyrics = lyrics_fname(song.c_str());
    const std::string saved = "[00:00:00]first\nsecond\n[00:09:00]<00:09:00>one <00:10:00>two\n";
    std::ofstream(lyrics) << saved;
    RunningHost host({{song}, {test::editor_addon(), test::displayer_addon()}, false});
    // The editor opens the playing song's lyrics by itself on its first start.
    test::EditorDriver editor("Orbeat Demo.txt - Vorlane Editor");
    ASSERT_NE(editor.window, nullptr);
    BWindow* window = open_display(host);
    ASSERT_NE(window, nullptr);
    host.OnAppThread([&] { host.App()->SeekTo(5000); });
    EXPECT_TRUE(shows_line(window, 0));

    // A stamp the editor has not saved shows at once.
    editor.Key(B_DOWN_ARROW);
    editor.Key(B_SPACE);
    EXPECT_TRUE(shows_line(window, 1));
    EXPECT_EQ(test::read_file(lyrics), saved);

    // In a word-timed line the reached word stands out.
    const struct {
        int32 position, line, word;
    } kWords[] = {{9500, 2, 0}, {10500, 2, 1}, {6000, 1, -1}};
    for (const auto& at : kWords) {
        host.OnAppThread([&] { host.App()->SeekTo(at.position); });
        EXPECT_TRUE(shows_word(window, at.line, at.word)) << at.position;
    }

    // Closed without saving, the editor lets the file show again.
    harness::press_key(editor.window, 'w', B_COMMAND_KEY);
    ASSERT_NE(harness::find_alert(), nullptr);
    ASSERT_EQ(harness::answer_alert('n'), B_OK);
    EXPECT_TRUE(shows_line(window, 0));
}

TEST(LyricsDisplay, MovesOnAtTheTagsTimeWhilePlayingAndStandsStillWhilePaused)
{
    std::string song = RunningHost::DemoSong();
    std::ofstream(lyrics_fname(song.c_str())) << "[00:00:00]first\n[00:02:00]second\n[00:02:60]third\n";
    RunningHost host({{song}, {test::displayer_addon()}, true});
    BWindow* window = open_display(host);
    ASSERT_NE(window, nullptr);
    // Early by a tick at most; late by no more than a loaded machine takes to
    // draw, well short of the client's occasional asking again.
    constexpr int32 kEarly = 60;
    constexpr int32 kLate = 500;

    // Sought to just before a tag while playing, the display shows the line
    // sought into and moves on as the song reaches the tag.
    host.OnAppThread([&] { host.App()->SeekTo(1700); });
    ASSERT_TRUE(shows_line(window, 0));
    int32 reached = position_when_it_moves_on(host, window);
    EXPECT_EQ(shown_line(window), 1);
    EXPECT_GE(reached, 2000 - kEarly);
    EXPECT_LE(reached, 2000 + kLate);

    // Paused just before the next tag, it stays on its line and draws nothing,
    // past the player client's asking again.
    host.OnAppThread([&] {
        host.App()->PlayPause();
        host.App()->SeekTo(2550);
    });
    ASSERT_TRUE(shows_line(window, 1));
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    int64 presented = harness::present_count(window);
    EXPECT_FALSE(eventually([&] { return shown_line(window) != 1; },
        std::chrono::milliseconds(Orbeat_FrontEnd::kResyncInterval * 3 / 2000)));
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_EQ(harness::present_count(window), presented);

    // Played on, it moves on at the tag.
    host.OnAppThread([&] { host.App()->PlayPause(); });
    reached = position_when_it_moves_on(host, window);
    EXPECT_EQ(shown_line(window), 2);
    EXPECT_GE(reached, 2600 - kEarly);
    EXPECT_LE(reached, 2600 + kLate);
}
