/*
 * Checks the editor's waveform strip by what the user sees and does: colours of pixels, clicks,
 * drags, the wheel, menu marks and the status bar. The fixture starts a player with one song and
 * the editor in it, shows the strip, and turns times into columns and back. Most checks first
 * pause the song at a known time and wait for the play head to be drawn there, because the strip's
 * view follows the player. Derived fixtures pass another song, a long one to catch the waveform
 * being built and a sung one to test snapping.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <optional>
#include <string>
#include <vector>

#include "EditorDriver.h"
#include "EditorWindowSupport.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/WaveformStrip.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "host/SungDemo.h"
#include "host/WavFile.h"
#include "lyrics/TimeTag.h"
#include "core/ExitState.h"

using kit::harness::find_view;
using kit::harness::pixel_at;
using test::EditorDriver;
using test::eventually;
using test::RunningHost;

namespace {

constexpr const char* kShowStrip = "M) Mode/S) Show the Waveform Strip";
constexpr const char* kSnapping = "T) Tools/O) Onset Snapping: Stamps Move to Where Sounds Start";

// Leaves alpha out, since only the visible colour of a pixel counts here.
bool same(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The editor in the player with a song, the song paused at a place the test
// chooses, the strip as the user sees it once shown from the Mode menu (it is
// hidden at first).
class WaveformStrip : public ::testing::Test {
protected:
    // The order matters: the first-run state must be on disk before the editor starts, and fSong
    // must be set before Start() uses it. Each test therefore begins with the strip shown by the
    // menu, which also saves that choice for a restart.
    explicit WaveformStrip(std::string song = RunningHost::DemoSong()) : fSong(std::move(song))
    {
        test::as_after_a_first_run();
        Start();
        EXPECT_FALSE(MenuMarked(kShowStrip));
        editor->Choose(kShowStrip);
    }

    // The player has to run before the driver can find the editor's window. Both are optionals so
    // that a test can end them and start them again.
    void Start()
    {
        host.emplace(RunningHost::Options{{fSong}, {test::editor_addon()}});
        editor.emplace();
    }

    // Ends the editor's driver before its player, then starts both anew. The temporary home is
    // left alone, so the new editor reads the choices the old one kept.
    void Restart()
    {
        editor.reset();
        host.reset();
        Start();
    }

    // Looked up on each call, since a restart replaces the window and its views. Null when the
    // window has no such strip.
    TWaveformStrip* Strip() const
    {
        return dynamic_cast<TWaveformStrip*>(find_view(editor->window, "WaveformStrip"));
    }

    // A strip that is missing or cannot be read counts as hidden.
    bool StripHidden() const
    {
        TWaveformStrip* strip = Strip();
        if (strip == nullptr || !editor->window->Lock())
            return true;
        bool hidden = strip->IsHidden();
        editor->window->Unlock();
        return hidden;
    }

    // The strip's frame in the window.
    BRect StripFrame() const
    {
        BRect frame;
        TWaveformStrip* strip = Strip();
        if (strip != nullptr && editor->window->Lock()) {
            // Goes through screen coordinates, so it holds however deeply the strip is nested.
            // Taking off the window's corner gives the coordinates that the pixel and mouse
            // helpers are given here.
            BPoint at = strip->ConvertToScreen(BPoint(0, 0)) - editor->window->Frame().LeftTop();
            BRect bounds = strip->Bounds();
            frame = BRect(at.x, at.y, at.x + bounds.Width(), at.y + bounds.Height());
            editor->window->Unlock();
        }
        return frame;
    }

    bool PeaksRead() const
    {
        TWaveformStrip* strip = Strip();
        bool read = false;
        if (strip != nullptr && editor->window->Lock()) {
            read = strip->HasPeaks();
            editor->window->Unlock();
        }
        return read;
    }

    // Milliseconds per column at the strip's first span.
    double Scale() const { return TStripTimeline::kDefaultSpan / (StripFrame().Width() + 1); }
    // The column a time falls in, counted from the strip's left edge, for a strip that starts at 0
    // and has its first span. At 12.5 ms a column, 6500 ms falls in column 520. After scrolling,
    // the strip's start must be taken off the time first, as PauseAt() does.
    float Column(int32 time) const { return std::floor(float(time / Scale())); }

    // The columns of a row of the strip drawn in the colour.
    std::vector<float> ColumnsIn(float row, rgb_color colour) const
    {
        BRect frame = StripFrame();
        std::vector<float> columns;
        // A frame's right edge is itself a column, so it is included, and for the same reason
        // Scale() divides by the width plus one.
        for (float x = frame.left; x <= frame.right; x++) {
            if (same(pixel_at(editor->window, BPoint(x, frame.top + row)), colour))
                columns.push_back(x - frame.left);
        }
        return columns;
    }

    // Pauses the song at a place, once the editor shows its play head there.
    void PauseAt(int32 time)
    {
        host->OnAppThread([&] {
            // PlayPause() switches between the two states, so it is called only while the song
            // plays. A song already paused would start otherwise.
            if (host->App()->GetPlayback().CurrentState() == Playback::kPlaying)
                host->App()->PlayPause();
            host->App()->SeekTo(time);
        });
        ASSERT_TRUE(eventually([&] {
            kit::harness::wait_for_idle();
            int32 start = 0;
            if (editor->window->Lock()) {
                // The strip may have scrolled to keep the place in view, so the expected column is
                // counted from where it starts now. With a start of 4000, the time 6500 is looked
                // for at the column of 2500.
                start = Strip()->Timeline().Start();
                editor->window->Unlock();
            }
            int32 head = PlayHead();
            // A hidden play head gives -1 and keeps the wait going, and one column of difference
            // is allowed for rounding.
            return head >= 0 && std::abs(head - Column(time - start)) <= 1;
        })) << time;
    }

    // The column the play head shows at, -1 when it does not show.
    int32 PlayHead() const
    {
        // Looks along the middle row. Exactly one column in the head's colour counts as a play
        // head, so several give -1 just as none does.
        std::vector<float> heads
            = ColumnsIn(StripFrame().Height() / 2, TWaveformStrip::kHeadColour);
        return heads.size() == 1 ? int32(heads[0]) : -1;
    }

    int32 PlayerPosition()
    {
        int32 position = -1;
        host->OnAppThread([&] { position = host->App()->GetPlayback().Position(); });
        return position;
    }

    // Whether the item at the path of labels ("Menu/Submenu/Item") is marked.
    bool MenuMarked(const std::string& path) const
    {
        bool marked = false;
        if (!editor->window->Lock())
            return false;
        BMenu* menu = editor->window->KeyMenuBar();
        BMenuItem* item = nullptr;
        // Follows the path one label at a time. For "M) Mode/S) Show" the first pass finds the
        // menu and steps into it, the second finds the item. After the last label, from is one
        // past the path's length, which is when the mark is read and the loop ends. A label that
        // is not found leaves no menu to go on with, and the answer is false. A label must not
        // hold a slash itself.
        for (size_t from = 0; menu != nullptr && from <= path.size();) {
            size_t to = std::min(path.find('/', from), path.size());
            item = menu->FindItem(path.substr(from, to - from).c_str());
            menu = item != nullptr ? item->Submenu() : nullptr;
            from = to + 1;
            if (from > path.size())
                marked = item != nullptr && item->IsMarked();
        }
        editor->window->Unlock();
        return marked;
    }

    // The members are destroyed from the last to the first, so the driver goes before the player.
    std::string fSong;
    std::optional<RunningHost> host;
    std::optional<EditorDriver> editor;
};

// Lines stamped at 2000, 6500 and 9000 ms, one line without a tag, and words stamped at 7200 and
// 8100 ms within the third line. The tests below rely on these times.
constexpr const char* kLyrics =
    "[00:02:00]first\nsecond\n[00:06:50]third <00:07.20>word <00:08.10>more\n[00:09:00]fourth\n";

} // namespace

TEST_F(WaveformStrip, DrawsEachStampWhereItsTimeIsAndWhereSoundsStart)
{
    editor->OpenInTagInput("song.lrc", kLyrics);
    PauseAt(0);
    // The marks of the sounds come from the player's reading of the song, so the strip must have
    // its peaks before it can draw them.
    ASSERT_TRUE(eventually([&] { return PeaksRead(); }, std::chrono::seconds(60)));
    const float bottom = StripFrame().Height();
    std::vector<float> tones;
    for (int32 tone : demo_song::tone_times()) {
        // The strip starts at 0 here, so only tones within its first span can show.
        if (tone < TStripTimeline::kDefaultSpan)
            tones.push_back(Column(tone));
    }
    struct Case {
        const char* what;
        // Counted from the top of the strip, and chosen so that the row crosses this kind of mark.
        float row;
        rgb_color colour;
        std::vector<float> columns;
        // In columns, not milliseconds. At 12.5 ms a column the 20 ms for onsets make ceil(1.6) +
        // 1 = 3 columns.
        float slack;
    } const cases[] = {
        {"line stamps", bottom / 2, TWaveformStrip::kLineMarkColour,
            {Column(2000), Column(6500), Column(9000)}, 1},
        {"word stamps", bottom - 1, TWaveformStrip::kWordMarkColour,
            {Column(7200), Column(8100)}, 1},
        {"play head", bottom / 2, TWaveformStrip::kHeadColour, {0}, 0},
        // The player finds each tone's start within 20 ms.
        {"onsets", TWaveformStrip::kLabelRow + 2, TWaveformStrip::kOnsetColour, tones,
            float(std::ceil(20 / Scale()) + 1)},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.what);
        std::vector<float> found;
        // Drawing follows the data with some delay, so the pixels are read again until they match.
        // The count must match too, so a mark too many fails as well as one missing.
        bool matched = eventually([&] {
            found = ColumnsIn(expected.row, expected.colour);
            if (found.size() != expected.columns.size())
                return false;
            for (size_t i = 0; i < found.size(); i++) {
                if (std::fabs(found[i] - expected.columns[i]) > expected.slack)
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(matched) << ::testing::PrintToString(found) << " expected "
                             << ::testing::PrintToString(expected.columns);
    }
}

TEST_F(WaveformStrip, AClickSeeksThereAndTheWheelShowsMoreTime)
{
    editor->OpenInTagInput("song.lrc", kLyrics);
    PauseAt(1000);
    BRect frame = StripFrame();
    // Beside a mark as well as on one, a click without a drag seeks.
    for (int32 time : {5000, 2000}) {
        SCOPED_TRACE(time);
        // Half a column in, so that rounding cannot put the click into the column beside it.
        BPoint where(frame.left + Column(time) + 0.5f, frame.top + 30);
        kit::harness::click(editor->window, where);
        // A click can tell times apart only by whole columns, so the position may be off by the
        // time one column covers.
        EXPECT_TRUE(eventually([&] { return std::abs(PlayerPosition() - time) <= Scale() + 1; }))
            << PlayerPosition();
    }
    // The second click was on the mark at 2 s, and the unchanged text shows that a click alone
    // does not move a tag.
    EXPECT_EQ(editor->Saved(test::temp_root() + "/home/song.lrc"), kLyrics);

    // Two notches out show the line at 9 s nearer the start.
    float before = ColumnsIn(frame.Height() / 2, TWaveformStrip::kLineMarkColour).back();
    kit::harness::scroll_wheel(editor->window, BPoint(frame.left + 1, frame.top + 30), 2);
    EXPECT_TRUE(eventually([&] {
        kit::harness::wait_for_idle();
        std::vector<float> marks = ColumnsIn(frame.Height() / 2, TWaveformStrip::kLineMarkColour);
        // The last mark is the line at 9 s. The list may be empty while the strip is redrawn, so
        // that is checked before the last mark is read.
        return !marks.empty() && marks.back() < before - 20;
    }));
}

TEST_F(WaveformStrip, DraggingALineMarkRetimesItAsOneStepThatUndoPutsBack)
{
    std::string path = editor->OpenInTagInput("song.lrc", kLyrics);
    PauseAt(0);
    BRect frame = StripFrame();
    float from = frame.left + Column(6500), by = 40;
    BPoint grab(from, frame.top + 30);
    kit::harness::mouse_down(editor->window, grab);
    // Moves in four steps of 10 pixels with the button held, as a real drag would, and the whole
    // of it must still become a single undo step.
    for (float step = 10; step <= by; step += 10)
        kit::harness::mouse_move(editor->window, grab + BPoint(step, 0), B_PRIMARY_MOUSE_BUTTON);
    kit::harness::mouse_up(editor->window, grab + BPoint(by, 0));
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    // Read before the file is saved, so that the bar still tells of the move.
    std::string status = editor->StatusBar();

    std::string saved = editor->Saved(path);
    // The first tag after the word "second" is that of the third line, and a tag like [00:06:50]
    // is 10 characters long. The search works for times below ten seconds.
    std::string third = saved.substr(saved.find("[00:0", saved.find("second")), 10);
    int32 time = 0;
    bool extended = false;
    ASSERT_TRUE(time_tag_to_time(third, &time, &extended)) << saved;
    EXPECT_TRUE(extended);
    // One pixel is one column, so at 12.5 ms a column 40 pixels add 500 ms and the tag should be
    // near 7000. The slack is one hundredth, the smallest step of a tag.
    EXPECT_NEAR(time, 6500 + by * Scale(), 10) << saved;
    // The line's words keep their own tags.
    EXPECT_NE(saved.find("]third <00:07.20>word <00:08.10>more\n"), std::string::npos) << saved;
    EXPECT_NE(status.find("Moved the tag of line 3 to " + third), std::string::npos) << status;

    editor->Key('z', B_COMMAND_KEY);
    EXPECT_EQ(editor->Saved(path), kLyrics);
}

TEST_F(WaveformStrip, TheViewItemHidesAndShowsTheStripAndTheChoiceIsKept)
{
    // The fixture has just chosen to show the strip, so the new editor must show it without being
    // told.
    Restart();
    editor->OpenInTagInput("song.lrc", kLyrics);
    EXPECT_FALSE(StripHidden());
    EXPECT_TRUE(MenuMarked(kShowStrip));
    BView* list = find_view(editor->window, "ScrlView");
    auto listBottom = [&] {
        float bottom = 0;
        if (editor->window->Lock()) {
            bottom = list->Frame().bottom;
            editor->window->Unlock();
        }
        return bottom;
    };
    float withStrip = listBottom();
    // The list ends above the strip, so the two do not overlap.
    EXPECT_LT(withStrip, StripFrame().top);

    editor->Choose(kShowStrip);
    EXPECT_TRUE(StripHidden());
    EXPECT_FALSE(MenuMarked(kShowStrip));
    // The list must take over the room the strip leaves, give or take a pixel at the edge.
    EXPECT_GT(listBottom(), withStrip + TWaveformStrip::kHeight - 1);

    // The choice to hide is kept as well, not just the choice to show.
    Restart();
    EXPECT_TRUE(StripHidden());
    EXPECT_FALSE(MenuMarked(kShowStrip));
    editor->Choose(kShowStrip);
    EXPECT_FALSE(StripHidden());
    // Free editing has no list and no strip.
    editor->Key('e', B_COMMAND_KEY);
    EXPECT_TRUE(StripHidden());
    // Back in the tag list the strip returns by itself, so free editing hides it without changing
    // the user's choice.
    editor->Key('t', B_COMMAND_KEY);
    EXPECT_FALSE(StripHidden());
}

namespace {

// A long quiet song, whose peaks take the player a few seconds (it is left
// before they are ready).
std::string long_song()
{
    // Ninety minutes at 8000 samples a second are 43,200,000 samples. The length is what gives the
    // test time to see the waveform being built.
    constexpr int32 kRate = 8000;
    std::vector<float> samples(size_t(kRate) * 90 * 60);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = float(0.05 * std::sin(double(i) * 0.3));
    std::string path = test::temp_root() + "/long/long.wav";
    std::filesystem::create_directories(test::temp_root() + "/long");
    EXPECT_TRUE(wav_file::write(path, kRate, samples));
    return path;
}

// The song is written while the base class's argument is worked out, so the file is there before
// the player starts.
class WaveformOfALongSong : public WaveformStrip {
protected:
    WaveformOfALongSong() : WaveformStrip(long_song()) {}
};

} // namespace

TEST_F(WaveformOfALongSong, TheStatusBarSaysHowFarThePlayerIsWithTheWaveform)
{
    std::string status;
    int32 percent = -1;
    // Starts as true, so the last check can pass only after the strip has really been asked.
    bool peaksRead = true;
    // The status bar and the strip are read under one lock, so that the peaks
    // cannot arrive between the two looks.
    auto* bar = dynamic_cast<BStringView*>(find_view(editor->window, "StatusBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(eventually([&] {
        if (!editor->window->Lock())
            return false;
        status = bar->Text();
        // PeaksRead() locks the window again. A window's lock may be taken more than once by the
        // thread that holds it, so this does not block.
        peaksRead = PeaksRead();
        editor->window->Unlock();
        size_t at = status.find("Building the waveform ");
        // The number ends at the space before the percent sign, where atoi stops reading.
        if (at != std::string::npos)
            percent = std::atoi(status.c_str() + at + std::strlen("Building the waveform "));
        return at != std::string::npos;
    })) << status;
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    EXPECT_NE(status.find(" %"), std::string::npos) << status;
    EXPECT_FALSE(peaksRead);
}

namespace {

// Uses the song whose lines have known start times, so a stamp can be compared with the moment a
// line is sung.
class SnappingOnTheSungDemo : public WaveformStrip {
protected:
    SnappingOnTheSungDemo() : WaveformStrip(RunningHost::SungDemo()) {}

    // Stamps the line at index with the song paused at time; the tag written,
    // and what the status bar said of it.
    int32 StampAt(const std::string& path, int32 line, int32 time, std::string* status)
    {
        PauseAt(time);
        // Home goes to the first line, so the count of arrows below does not depend on where the
        // last stamp left the selection.
        editor->Key(B_HOME);
        for (int32 i = 0; i < line; i++)
            editor->Key(B_DOWN_ARROW);
        editor->Key(' ');
        *status = editor->StatusBar();
        std::string saved = editor->Saved(path);
        // Steps over one line break for each line before the wanted one. What is left of the text
        // then begins with that line's tag, which is what time_tag_to_time() reads.
        size_t at = 0;
        for (int32 i = 0; i < line; i++)
            at = saved.find('\n', at) + 1;
        int32 stamped = -1;
        bool extended = false;
        EXPECT_TRUE(time_tag_to_time(saved.substr(at), &stamped, &extended)) << saved;
        return stamped;
    }
};

} // namespace

TEST_F(SnappingOnTheSungDemo, StampsMoveToWhereEachLineIsSungOnlyWithSnappingOn)
{
    std::string lyrics;
    for (const std::string& line : demo_song::lines())
        lyrics += line + "\n";
    std::string path = editor->OpenInTagInput("sung.lrc", lyrics);
    // Snapping needs the starts of sounds, which come with the waveform, so stamps must wait for
    // it.
    ASSERT_TRUE(eventually([&] { return PeaksRead(); }, std::chrono::seconds(60)));
    // Once the waveform shows, the status bar no longer tells of its making.
    EXPECT_TRUE(eventually([&] {
        return editor->StatusBar().find("Building") == std::string::npos;
    })) << editor->StatusBar();
    EXPECT_FALSE(MenuMarked(kSnapping));
    // A width is chosen already while snapping is off, and the cases below are made for this one.
    EXPECT_TRUE(MenuMarked("T) Tools/W) Width of Snapping/±120 ms"));
    const std::vector<int32> starts = sung_demo::line_times();
    // Early or late by less than the window of 120 ms, and nearer the line's
    // start than to the next syllable's; and too early for the window, where
    // only the quiet tone sounds.
    struct Case {
        // Counted from 0, the same index as in the list of start times.
        int32 line;
        // Milliseconds from the start of the line, negative for a stamp that comes early.
        int32 off;
        bool snaps;
    } const cases[] = {{0, -90, true}, {3, 30, true}, {5, -40, true}, {8, 25, true},
        {6, -200, false}};
    // The round without snapping has to come first, as the menu item stays on once chosen. The
    // second round stamps the same lines again and replaces their tags.
    for (bool snapping : {false, true}) {
        if (snapping) {
            editor->Choose(kSnapping);
            EXPECT_TRUE(MenuMarked(kSnapping));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.line) + (snapping ? " snapping" : " not snapping"));
            int32 start = starts[size_t(c.line)];
            std::string status;
            int32 stamped = StampAt(path, c.line, start + c.off, &status);
            // A tag holds hundredths.
            int32 heard = (start + c.off) / 10 * 10;
            const std::string said = "(moved to where a sound starts: ";
            size_t at = status.find(said);
            // A stamp that is not moved keeps the paused time cut to hundredths, so 4327 becomes
            // 4320, and the status bar says nothing of a move.
            if (!snapping || !c.snaps) {
                EXPECT_EQ(stamped, heard);
                EXPECT_EQ(at, std::string::npos) << status;
                continue;
            }
            EXPECT_LE(std::abs(stamped - start), 30) << stamped;
            ASSERT_NE(at, std::string::npos) << status;
            // The number after the text is how far the stamp was moved, with its sign. A stamp 90
            // ms early that is said to move by 90 must end at the line's start, and the slack of
            // 10 is for the tag's hundredths.
            int32 moved = std::atoi(status.c_str() + at + said.size());
            EXPECT_NEAR(stamped, start + c.off + moved, 10) << status;
        }
    }

    // A narrower window leaves a stamp that far from the start where it is.
    const char* narrow = "T) Tools/W) Width of Snapping/±30 ms";
    editor->Choose(narrow);
    EXPECT_TRUE(MenuMarked(narrow));
    // Only one width is marked at a time, so choosing the new one takes the mark off the old.
    EXPECT_FALSE(MenuMarked("T) Tools/W) Width of Snapping/±120 ms"));
    std::string status;
    // The same line and offset as the first case, which did snap at ±120 ms. Snapping is still on,
    // but 90 ms is outside ±30 ms, so the tag keeps the paused time.
    EXPECT_EQ(StampAt(path, 0, starts[0] - 90, &status), (starts[0] - 90) / 10 * 10) << status;
}
