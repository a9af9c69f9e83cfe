#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <string>

#include "EditorDriver.h"
#include "EditorWindowSupport.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/TagInputView.h"
#include "editor/WaveformStrip.h"
#include "player/Orbeat_FrontEnd.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/TimeTag.h"
#include "core/ExitState.h"

using kit::harness::press_key;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::eventually;
using test::read_file;
using test::RunningHost;
using test::write_file;

namespace {

constexpr const char* kLyrics = "[00:02:00]first\nsecond\n[00:06:50]third\n[00:09:00]fourth\n";

RunningHost::Options with_editor(bool controls = true)
{
    test::as_after_a_first_run();
    RunningHost::Options options{{RunningHost::DemoSong()}, {test::editor_addon()}, false};
    options.controls = controls;
    return options;
}

class PlaybackInEditor : public ::testing::Test {
protected:
    explicit PlaybackInEditor(bool controls = true) : host(with_editor(controls)) {}

    // Opens the lyrics by a drop; the first line is the current one.
    std::string Open(const char* text = kLyrics)
    {
        std::string file = write_file(test::temp_root() + "/home/song.lrc", text);
        editor.Drop(file);
        EXPECT_TRUE(editor.TitleBecomes("song.lrc - Vorlane Editor"));
        return file;
    }

    // The player's state, position and rate, and the moment they were read.
    struct Player {
        Playback::State state;
        int32 position;
        double rate;
        bigtime_t when;
    };
    Player Now()
    {
        Player now{};
        host.OnAppThread([&] {
            Playback& playback = host.App()->GetPlayback();
            now.when = system_time();
            now.state = playback.CurrentState();
            now.position = playback.Position();
            now.rate = playback.Rate();
        });
        return now;
    }

    // Plays from a place at a rate, and waits until the editor shows it.
    void PlayFrom(int32 position, double rate = 1.0)
    {
        host.OnAppThread([&] {
            host.App()->SetRate(rate);
            host.App()->SeekTo(position);
            if (host.App()->GetPlayback().CurrentState() != Playback::kPlaying)
                host.App()->PlayPause();
        });
        // The editor shows the speed, and a position from after the seek in
        // whole seconds.
        char speed[16];
        snprintf(speed, sizeof speed, "×%.1f", rate);
        ASSERT_TRUE(eventually([&] {
            std::string status = editor.StatusBar();
            int32 shown = ShownPosition(status);
            return status.find(speed) != std::string::npos && shown > position - 1000
                && shown < position + 1000;
        })) << editor.StatusBar();
    }

    // The position the status bar shows while playing, or -1.
    static int32 ShownPosition(const std::string& status)
    {
        size_t at = status.find("Playing ");
        int minutes = 0, seconds = 0;
        if (at == std::string::npos
            || sscanf(status.c_str() + at, "Playing %d:%d", &minutes, &seconds) != 2)
            return -1;
        return minutes * 60000 + seconds * 1000;
    }

    BMenuItem* MenuItem(const char* menu, const char* item)
    {
        BMenuBar* bar = editor.window->KeyMenuBar();
        BMenuItem* found = nullptr;
        if (editor.window->Lock()) {
            if (BMenuItem* title = bar->FindItem(menu); title != nullptr && title->Submenu())
                found = title->Submenu()->FindItem(item);
            editor.window->Unlock();
        }
        return found;
    }

    // 1 when the item is enabled, 0 when greyed, -1 when there is none; read
    // under the window's lock, since the window's thread greys its items.
    int32 ItemEnabled(const char* menu, const char* item)
    {
        int32 enabled = -1;
        BMenuItem* found = MenuItem(menu, item);
        if (found != nullptr && editor.window->Lock()) {
            enabled = found->IsEnabled() ? 1 : 0;
            editor.window->Unlock();
        }
        return enabled;
    }

    // The line the tag-input view marks as sung.
    int32 SungLine()
    {
        TTagInputView* view = TagInputView();
        editor.window->Lock();
        int32 line = view->SungLine();
        editor.window->Unlock();
        return line;
    }

    TTagInputView* TagInputView()
    {
        return dynamic_cast<TTagInputView*>(
            kit::harness::find_view(editor.window, "TagInputView"));
    }

    RunningHost host;
    EditorDriver editor;
};

struct Command {
    const char* item;
    char key;
};

// Chooses the command by its menu item or by its shortcut.
void give(const EditorDriver& editor, const Command& command, bool byMenu)
{
    if (byMenu)
        editor.Choose((std::string("P) Playback/") + command.item).c_str());
    else
        editor.Key(command.key, B_COMMAND_KEY);
}

const Command kPlayPause{"P) Play or Pause", 'g'};
const Command kStop{"S) Stop", 'h'};
const Command kReplay{"R) Replay from the Selected Line", 'r'};

} // namespace

TEST_F(PlaybackInEditor, PlayPauseAndStopByShortcutAndMenu)
{
    for (bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "menu" : "shortcut");
        PlayFrom(3000);
        give(editor, kPlayPause, byMenu);
        EXPECT_EQ(Now().state, Playback::kPaused);
        give(editor, kPlayPause, byMenu);
        EXPECT_EQ(Now().state, Playback::kPlaying);
        give(editor, kStop, byMenu);
        Player stopped = Now();
        EXPECT_EQ(stopped.state, Playback::kStopped);
        EXPECT_EQ(stopped.position, 0);
    }
}

TEST_F(PlaybackInEditor, JumpsGoFromWhereTheSongIsHeard)
{
    struct Jump {
        Command command;
        int32 delta;
    } const jumps[] = {
        {{"B) Back 2 Seconds", 'b'}, -2000},
        {{"F) Forward 2 Seconds", 'f'}, 2000},
        {{"L) Leap Back 5 Seconds", 'j'}, -5000},
        {{"J) Jump Forward 5 Seconds", 'k'}, 5000},
    };
    for (bool byMenu : {false, true}) {
        for (const Jump& jump : jumps) {
            SCOPED_TRACE(std::string(jump.command.item) + (byMenu ? " by menu" : " by key"));
            PlayFrom(5500);
            Player before = Now();
            give(editor, jump.command, byMenu);
            Player after = Now();
            // Where the song was when the command came, plus the jump, played on
            // since for at most the time between the two looks (a loaded machine
            // takes part of it to start the sound again at the new place).
            int32 elapsed = int32((after.when - before.when) / 1000);
            EXPECT_EQ(after.state, Playback::kPlaying);
            EXPECT_GE(after.position, before.position + jump.delta - 60);
            EXPECT_LE(after.position, before.position + jump.delta + elapsed + 60);
        }
    }
    // Never before the song's start.
    PlayFrom(1000);
    editor.Key('j', B_COMMAND_KEY);
    EXPECT_LT(Now().position, 700);
}

TEST_F(PlaybackInEditor, TheSpeedGoesInTenthsFromHalfToOneAndAHalf)
{
    struct Step {
        Command command;
        double from;
        double to;
    } const steps[] = {
        {{"D) Decrease Speed", 'm'}, 1.0, 0.9},
        {{"I) Increase Speed", 'i'}, 1.0, 1.1},
        {{"N) Normal Speed", 'u'}, 1.3, 1.0},
        {{"D) Decrease Speed", 'm'}, 0.5, 0.5},
        {{"I) Increase Speed", 'i'}, 1.5, 1.5},
        {{"I) Increase Speed", 'i'}, 0.7, 0.8},
    };
    for (bool byMenu : {false, true}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.command.item) + (byMenu ? " by menu" : " by key"));
            PlayFrom(1000, step.from);
            give(editor, step.command, byMenu);
            EXPECT_NEAR(Now().rate, step.to, 1e-9);
        }
    }
    // The status bar tells the speed; the pitch-keeping rate keeps the song's
    // own time in the position it shows.
    PlayFrom(1000, 0.5);
    char length[32];
    snprintf(length, sizeof length, "/ %02d:%02d ", int(demo_song::kLengthMs / 60000),
        int(demo_song::kLengthMs / 1000 % 60));
    EXPECT_NE(editor.StatusBar().find(length), std::string::npos) << editor.StatusBar();
}

TEST_F(PlaybackInEditor, ReplayStartsThreeSecondsBeforeTheSelectedLinesTag)
{
    Open();
    struct Case {
        bool byMenu;
        int32 down;   // lines to move down from the current one
        int32 start;  // where playing starts
    } const cases[] = {
        {false, 0, 0},       // [00:02:00] less 3 s: the song's start
        {true, 1, 0},        // untagged: from the line above's tag
        {false, 1, 3500},    // [00:06:50]
        {true, 1, 6000},     // [00:09:00]
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        for (int32 i = 0; i < c.down; i++)
            editor.Key(B_DOWN_ARROW);
        host.OnAppThread([&] { host.App()->SeekTo(11000); });
        Player before = Now();
        give(editor, kReplay, c.byMenu);
        Player after = Now();
        int32 elapsed = int32((after.when - before.when) / 1000);
        EXPECT_EQ(after.state, Playback::kPlaying);
        EXPECT_GE(after.position, c.start);
        EXPECT_LE(after.position, c.start + elapsed + 60);
    }
}

TEST_F(PlaybackInEditor, TheSungLineIsMarkedWithoutMovingTheSelection)
{
    Open();
    ASSERT_NE(TagInputView(), nullptr);
    EXPECT_EQ(SungLine(), -1);
    struct Case {
        int32 position;
        int32 line;
    } const cases[] = {{2500, 0}, {7000, 2}, {9500, 3}, {500, -1}};
    for (const Case& c : cases) {
        PlayFrom(c.position);
        EXPECT_TRUE(eventually([&] { return SungLine() == c.line; })) << c.position << " " << SungLine();
        editor.window->Lock();
        EXPECT_EQ(TagInputView()->CurLine(), 0);
        editor.window->Unlock();
    }
    // Paused, no line is being sung.
    editor.Key(kPlayPause.key, B_COMMAND_KEY);
    EXPECT_TRUE(eventually([&] { return SungLine() == -1; }));
}

TEST_F(PlaybackInEditor, AStampIsTheSongTimeAtTheKeysPressAtAnySpeed)
{
    std::string file = Open("one\ntwo\n");
    int32 pressed[2] = {};
    const double rates[] = {1.0, 0.5};
    for (int i = 0; i < 2; i++) {
        PlayFrom(3000, rates[i]);
        // The window's thread is busy when the key comes, and gets to it late.
        ASSERT_TRUE(editor.window->Lock());
        Player atPress = Now();
        press_key(editor.window, ' ');
        ASSERT_TRUE(eventually([&] { return system_time() - atPress.when > 300000; }));
        editor.window->Unlock();
        ASSERT_EQ(wait_for_idle(), B_OK);
        pressed[i] = atPress.position;
    }
    editor.Key('s', B_COMMAND_KEY);
    std::string saved = read_file(file);
    std::string first = saved.substr(0, saved.find('\n'));
    std::string second = saved.substr(saved.find('\n') + 1);
    int32 times[2] = {-1, -1};
    bool extended = false;
    ASSERT_TRUE(time_tag_to_time(first, &times[0], &extended)) << saved;
    ASSERT_TRUE(time_tag_to_time(second, &times[1], &extended)) << saved;
    for (int i = 0; i < 2; i++) {
        // Tags keep hundredths: the stamp is the press's time cut to 10 ms.
        EXPECT_NEAR(times[i], pressed[i], 15) << rates[i];
    }
}

class PlaybackWithAnOlderPlayer : public PlaybackInEditor {
protected:
    PlaybackWithAnOlderPlayer() : PlaybackInEditor(false) {}
};

TEST_F(PlaybackWithAnOlderPlayer, ThePlaybackItemsAreGreyedAndTheirKeysDoNothing)
{
    const char* items[] = {"P) Play or Pause", "S) Stop", "B) Back 2 Seconds", "F) Forward 2 Seconds",
        "L) Leap Back 5 Seconds", "J) Jump Forward 5 Seconds", "R) Replay from the Selected Line",
        "D) Decrease Speed", "I) Increase Speed", "N) Normal Speed"};
    ASSERT_TRUE(eventually([&] { return ItemEnabled("P) Playback", items[0]) == 0; }));
    for (const char* label : items)
        EXPECT_EQ(ItemEnabled("P) Playback", label), 0) << label;
    // Items of other menus stay as they were.
    EXPECT_EQ(ItemEnabled("F) File", "S) Save"), 1);
    Player before = Now();
    editor.Key('g', B_COMMAND_KEY);
    EXPECT_EQ(Now().state, before.state);
}

// The sung-line mark and the position in the status bar change as the song
// reaches them, not at some later refresh, after a seek, a speed change and a
// pause: the player's position when each change is first seen. At half speed
// and above, a busy machine's delay in looking stays small in song time.
TEST_F(PlaybackInEditor, TheMarkAndThePositionChangeWhenTheSongReachesThem)
{
    Open();
    ASSERT_NE(TagInputView(), nullptr);
    enum class Then { kPlayOn, kFaster, kPauseAndPlay };
    struct Case {
        const char* what;
        int32 from;
        Then then;
        int32 marked;   // the line then marked; -1 for the position shown
        int32 reached;  // the song time at which it changes
        double rate;    // the speed when it changes
    } const cases[] = {
        {"a tag after a seek", 5900, Then::kPlayOn, 2, 6500, 0.5},
        {"a whole second after a seek", 5600, Then::kPlayOn, -1, 6000, 0.5},
        {"a tag after a speed change", 5800, Then::kFaster, 2, 6500, 1.5},
        {"a tag after a pause", 8000, Then::kPauseAndPlay, 3, 9000, 0.5},
        {"a whole second after a pause", 7100, Then::kPauseAndPlay, -1, 8000, 0.5},
    };
    constexpr bigtime_t kLookDelay = 400000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayFrom(c.from, 0.5);
        if (c.then == Then::kFaster)
            host.OnAppThread([&] { host.App()->SetRate(c.rate); });
        if (c.then == Then::kPauseAndPlay) {
            editor.Key(kPlayPause.key, B_COMMAND_KEY);
            ASSERT_EQ(Now().state, Playback::kPaused);
            ASSERT_TRUE(eventually([&] { return ShownPosition(editor.StatusBar()) < 0; }));
            editor.Key(kPlayPause.key, B_COMMAND_KEY);
        }
        std::string status = editor.StatusBar();
        ASSERT_TRUE(eventually(
            [&] {
                return c.marked >= 0 ? SungLine() == c.marked
                                     : ShownPosition(editor.StatusBar()) >= c.reached;
            },
            std::chrono::seconds(10)));
        Player seen = Now();
        EXPECT_GE(seen.position, c.reached - 20) << status;
        EXPECT_LE(seen.position, c.reached + int32(double(kLookDelay) / 1000 * c.rate)) << status;
    }
}

// A paused song shows where it stands to the hundredth and draws nothing more
// in the editor's window, however long it stays; stopped, it shows nothing.
TEST_F(PlaybackInEditor, APausedSongShowsItsPositionAndDrawsNothingMore)
{
    Open();
    // The song's waveform is built and shown once; after that nothing changes.
    auto* strip = dynamic_cast<TWaveformStrip*>(kit::harness::find_view(editor.window, "WaveformStrip"));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(eventually([&] {
        editor.window->Lock();
        bool read = strip->HasPeaks();
        editor.window->Unlock();
        return read;
    }, std::chrono::seconds(20)));
    PlayFrom(3000);
    editor.Key(kPlayPause.key, B_COMMAND_KEY);
    Player paused = Now();
    ASSERT_EQ(paused.state, Playback::kPaused);
    char shown[64];
    snprintf(shown, sizeof shown, "Paused %02d:%02d.%02d / %02d:%02d.%02d", int(paused.position / 60000),
        int(paused.position / 1000 % 60), int(paused.position % 1000 / 10),
        int(demo_song::kLengthMs / 60000), int(demo_song::kLengthMs / 1000 % 60),
        int(demo_song::kLengthMs % 1000 / 10));
    ASSERT_TRUE(eventually([&] { return editor.StatusBar().find(shown) != std::string::npos; }))
        << editor.StatusBar() << " is not " << shown;
    ASSERT_EQ(wait_for_idle(), B_OK);
    int64 presented = kit::harness::present_count(editor.window);
    // Longer than the player client's resynchronisation, which must show nothing.
    snooze(Orbeat_FrontEnd::kResyncInterval * 3 / 2);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(kit::harness::present_count(editor.window), presented);

    editor.Key(kStop.key, B_COMMAND_KEY);
    EXPECT_TRUE(eventually([&] {
        std::string status = editor.StatusBar();
        return status.find("Paused") == std::string::npos && ShownPosition(status) < 0;
    })) << editor.StatusBar();
}
