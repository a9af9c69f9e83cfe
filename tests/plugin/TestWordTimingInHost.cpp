/*
 * Drives the lyrics editor add-on inside a running player and compares the bytes it saves with
 * hand-worked expectations. A test writes a small lyrics file, drops it on the editor, then
 * stamps, edits or shifts tags by key and menu, and reads the saved file back. The fixture ties
 * the two sides together: a stamp first seeks the player and waits for the editor to see that
 * position, and only then presses Space. Song times are in milliseconds, while the tags built here
 * hold hundredths.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/VorlaneEView.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "plugin/VorlaneEWin.h"

using kit::harness::press_key;
using kit::harness::type_text;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::read_file;
using test::RunningHost;
using test::write_file;

namespace {

constexpr uint32 kCtrl = B_COMMAND_KEY;

// Cuts to whole hundredths rather than rounding: 1330 gives <00:01.33>, and 4969 would give
// <00:04.96>.
std::string word_tag(int32 ms)
{
    char tag[16];
    snprintf(tag, sizeof tag, "<%02d:%02d.%02d>", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
    return tag;
}

// A song without lyrics beside it (so the editor opens none itself), loaded and
// paused: every stamp reads the place the test sought to.
std::string song_without_lyrics()
{
    std::string demo = RunningHost::DemoSong();
    // Keeps the demo song's extension, dot included. The demo path must contain a dot, since
    // substr throws when rfind finds none.
    return RunningHost::SongAt(test::temp_root() + "/songs/plain" + demo.substr(demo.rfind('.')));
}

class WordTimingInHost : public ::testing::Test {
protected:
    WordTimingInHost() : host({{song_without_lyrics()}, {test::editor_addon()}, false}) {}

    // Waits for the title to name the file, so that later keys act on the new text and not on what
    // was open before.
    std::string Open(const std::string& name, const std::string& bytes)
    {
        std::string path = write_file(test::temp_root() + "/home/" + name, bytes);
        editor.Drop(path);
        EXPECT_TRUE(editor.TitleBecomes(name + " - Vorlane Editor"));
        return path;
    }

    // Moves the paused song to ms and waits until the editor has heard it.
    void SeekTo(int32 ms)
    {
        host.OnAppThread([&] { EXPECT_TRUE(host.App()->GetPlayback().Seek(ms)); });
        auto* window = dynamic_cast<TVorlaneEWin*>(editor.window);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(test::eventually([&] {
            // A window that cannot be locked at this moment counts as not ready, and the check is
            // tried again.
            if (!window->Lock())
                return false;
            int32 heard = window->EditorView()->PlayerPosition();
            window->Unlock();
            // The accepted span is one hundredth wide. With ms a multiple of 10, any position in
            // it prints the same tag: 1990 to 1999 all give 99.
            return heard >= ms && heard < ms + 10;
        })) << ms;
    }

    // Space at ms.
    void StampAt(int32 ms)
    {
        SeekTo(ms);
        editor.Key(' ');
    }

    // Saves whatever the editor has open, so path must be the file it currently writes to.
    std::string Saved(const std::string& path)
    {
        editor.Key('s', kCtrl);
        return read_file(path);
    }

    // Declared before editor, so the host that loads the add-on is built first and destroyed last.
    RunningHost host;
    EditorDriver editor;
};

} // namespace

TEST_F(WordTimingInHost, SpaceTimesEachWordOfLatinJapaneseAndMixedLinesThenSavesAndReadsBack)
{
    // The words joined together must equal the text without its line tag, because the expected
    // file is built from them. Latin words keep their trailing space; each Japanese character is a
    // word of its own.
    struct Line {
        const char* text;
        std::vector<const char*> words;
    } const lines[] = {
        {"Twinkle little star", {"Twinkle ", "little ", "star"}},
        {"きらきら光る", {"き", "ら", "き", "ら", "光", "る"}},
        {"[00:01:00]I love 東京", {"I ", "love ", "東", "京"}},
    };
    std::string original, expected;
    int32 ms = 1000;
    for (const Line& line : lines) {
        original += std::string(line.text) + "\n";
        std::string timed;
        // Taken before the word loop advances ms. The second line starts after three words, at
        // 1000 + 3 * 330 = 1990, hence its tag [00:01:99].
        int32 first = ms;
        for (const char* word : line.words) {
            timed += word_tag(ms) + word;
            ms += 330;
        }
        // A line without a tag gets its first word's time; one with a tag keeps it.
        std::string head = std::string(line.text).starts_with("[00:01:00]") ? "[00:01:00]" : "";
        char tag[16];
        snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", first / 60000, first / 1000 % 60,
            first / 10 % 100);
        expected += (head.empty() ? std::string(tag) : head) + timed + "\n";
    }
    original += "end\n";
    expected += "end\n";
    std::string path = Open("words.lrc", original);
    editor.Key('t', kCtrl | B_SHIFT_KEY);
    ASSERT_NE(editor.StatusBar().find("[Word]"), std::string::npos) << editor.StatusBar();
    // Replays the times used for the expected text. After 13 words ms ends at 5290, one step past
    // the last stamp at 4960.
    ms = 1000;
    for (const Line& line : lines) {
        for (size_t i = 0; i < line.words.size(); i++, ms += 330)
            StampAt(ms);
    }
    EXPECT_EQ(Saved(path), expected) << "each line's last word moves on to the next line";

    // "-" moves the word timed last on the selected line; Delete takes out
    // the line's word tags and leaves its line tag.
    editor.Key(B_UP_ARROW);
    editor.Key('-');
    editor.Key('-');
    EXPECT_NE(editor.StatusBar().find("Moved the word tag by: -10 [ms]"), std::string::npos)
        << editor.StatusBar();
    editor.Key(B_UP_ARROW);
    editor.Key(B_DELETE);
    std::string edited = Saved(path);
    EXPECT_NE(edited.find("[00:01:99]きらきら光る\n"), std::string::npos) << edited;
    // Two presses of 10 ms each take the last word from 4960 to 4940, so <00:04.94> is expected.
    EXPECT_NE(edited.find(word_tag(ms - 330 - 20) + "京\n"), std::string::npos) << edited;

    // Read back, the timed words count as timed: Space on the first line,
    // which has no word left to time, only moves on to the next.
    editor.Key('n', kCtrl);
    // Without this wait the title would still name words.lrc, and the wait inside Open could pass
    // before the file was read again.
    ASSERT_TRUE(editor.TitleBecomes(EditorDriver::kNewTitle));
    std::string again = Open("words.lrc", edited);
    editor.Key('t', kCtrl | B_SHIFT_KEY);
    StampAt(9000);
    // The second line lost its word tags to Delete, so this stamp times its first character and
    // leaves the line tag alone.
    StampAt(9500);
    std::string restamped = Saved(again);
    EXPECT_NE(restamped.find(lines[0].words[0]), std::string::npos);
    EXPECT_NE(restamped.find("[00:01:99]" + word_tag(9500) + "きらきら光る\n"),
        std::string::npos) << restamped;
}

TEST_F(WordTimingInHost, ShiftingAllTagsMovesWordTagsInOneStep)
{
    std::string path = Open("shift.lrc", "[00:01:00]<00:01.00>a <00:01.50>b\n<00:02.345>c\nd\n");
    editor.Choose("E) Edit/F) Fine-Shift All Time Tags...");
    BWindow* dialog = EditorDriver::ShownPanel("Fine-Shift All Time Tags");
    ASSERT_NE(dialog, nullptr);
    type_text(dialog, "-1234");
    press_key(dialog, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // The results match a shift of -1230, in whole hundredths: 1500 becomes 270 and 2345 becomes
    // 1115, keeping its third digit. Times that would fall below zero stop at zero, and the
    // untagged line stays untagged.
    EXPECT_EQ(Saved(path), "[00:00:00]<00:00.00>a <00:00.27>b\n<00:01.115>c\nd\n");
    // A single undo must bring back the line tag and all three word tags together.
    editor.Key('z', kCtrl);
    EXPECT_EQ(Saved(path), "[00:01:00]<00:01.00>a <00:01.50>b\n<00:02.345>c\nd\n");
}

TEST_F(WordTimingInHost, TheSeparatorChosenOnSavingReachesTouchedLinesOnly)
{
    std::string path = Open("form.lrc", "[00:01:00]a\n[00:02:00]b\n[00:03.00]c\n");
    editor.Key('t', kCtrl);
    StampAt(5000);
    editor.Choose("F) File/A) As Another File...");
    BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(EditorDriver::MarkedInMenu(panel, "Tag Form"), "[mm:ss:cc] ( this editor )");
    // Entry 1 is the dotted form and entry 0 the colon form.
    EditorDriver::ChooseInMenu(panel, "Tag Form", 1);
    type_text(panel, "dotted.lrc");
    press_key(panel, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    std::string dotted = test::temp_root() + "/home/dotted.lrc";
    EXPECT_EQ(read_file(dotted), "[00:05.00]a\n[00:02:00]b\n[00:03.00]c\n")
        << "the untouched lines keep their bytes";

    // New stamps follow the choice, and so does the panel next time.
    StampAt(6000);
    // Saving as another file made dotted.lrc the editor's file, so a plain save now goes there.
    EXPECT_EQ(Saved(dotted), "[00:05.00]a\n[00:06.00]b\n[00:03.00]c\n");
    editor.Choose("F) File/A) As Another File...");
    panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(EditorDriver::MarkedInMenu(panel, "Tag Form"), "[mm:ss.cc] ( most players )");
    // No line was stamped since the last save, so choosing colons must change nothing in the new
    // file.
    EditorDriver::ChooseInMenu(panel, "Tag Form", 0);
    type_text(panel, "colons.lrc");
    press_key(panel, B_ENTER);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(read_file(test::temp_root() + "/home/colons.lrc"),
        "[00:05.00]a\n[00:06.00]b\n[00:03.00]c\n")
        << "saved lines are untouched again";
    // The first file keeps its opening bytes, since each save in this test went to another path.
    EXPECT_EQ(read_file(path), "[00:01:00]a\n[00:02:00]b\n[00:03.00]c\n");
}
