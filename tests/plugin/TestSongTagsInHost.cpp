/*
 * Runs the lyrics editor as an add-on inside a player and checks lyrics going both ways between an
 * MP3's tags and the editor. Each test writes its songs under songs_folder() first, then starts
 * the RunningHost with them, and creates the EditorDriver last, because the driver works on a
 * window of that player. What was saved is checked outside the editor, with TagLib for the song
 * and by reading the text file from disk.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>

#include "EditorDriver.h"
#include "EncodedSong.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "songtags/SongTags.h"

using test::EditorDriver;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

constexpr const char* kSaveToSong = "F) File/I) Into the Song's Tags";

std::string songs_folder()
{
    return test::temp_root() + "/home/Music";
}

// Whether the File menu's item for the song's tags can be chosen.
bool can_save_to_song(const EditorDriver& editor)
{
    // The window's own thread changes its menus, so the item is read under the window's lock. A
    // failed lock, a missing menu and a missing item all give false.
    if (!editor.window->Lock())
        return false;
    BMenuItem* file = editor.window->KeyMenuBar()->FindItem("F) File");
    BMenuItem* item = file != nullptr ? file->Submenu()->FindItem("I) Into the Song's Tags") : nullptr;
    bool enabled = item != nullptr && item->IsEnabled();
    editor.window->Unlock();
    return enabled;
}

// Opens the song afresh with TagLib, so it sees what is on disk and not what the editor holds.
// Gives the time and the UTF-8 text of the entries in the SYLT frames, and an empty list when the
// song has no ID3v2 tag.
std::vector<std::pair<unsigned, std::string>> synced_lyrics(const std::string& path)
{
    std::vector<std::pair<unsigned, std::string>> entries;
    TagLib::MPEG::File file(path.c_str());
    if (file.ID3v2Tag() == nullptr)
        return entries;
    for (TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList("SYLT")) {
        auto* synced = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        for (const auto& entry : synced->synchedText())
            entries.emplace_back(entry.time, entry.text.to8Bit(true));
    }
    return entries;
}

// Answers the question whose text holds words, once it is the one shown, and
// waits until it has gone.
void answer(const char* words, int32 key)
{
    // Questions can follow one another and take the same key, so the text is matched before the
    // key is sent. The last wait compares with this alert, so it ends when none is shown or when
    // the next one has taken its place.
    BAlert* shown = nullptr;
    ASSERT_TRUE(test::eventually([&] {
        shown = harness::find_alert(100000);
        return shown != nullptr && std::string(shown->Text()).find(words) != std::string::npos;
    })) << words;
    ASSERT_EQ(harness::answer_alert(key), B_OK);
    ASSERT_TRUE(test::eventually([&] { return harness::find_alert(0) != shown; }));
}

} // namespace

TEST(SongTagsInHost, AStampNotYetSavedGoesIntoTheSongsTagsAndASongWithoutTagsGreysTheItem)
{
    std::string mp3 = test::encode_song(songs_folder() + "/Song.mp3", "lamemp3enc");
    test::write_file(songs_folder() + "/Song.txt", "[00:00:00]first\nsecond\n");
    std::string wav = RunningHost::SongAt(songs_folder() + "/Plain.wav");
    RunningHost host({{mp3, wav}, {test::editor_addon()}, false});
    // The editor opens the playing song's lyrics by itself on its first start.
    EditorDriver editor("Song.txt - Vorlane Editor");
    ASSERT_NE(editor.window, nullptr);
    EXPECT_TRUE(test::eventually([&] { return can_save_to_song(editor); }));

    host.OnAppThread([&] { host.App()->GetPlayback().Seek(1500); });
    // The first line has its tag already, so the arrow moves to the second, and Space stamps that
    // one.
    editor.Key(B_DOWN_ARROW);
    editor.Key(B_SPACE);
    ASSERT_TRUE(test::eventually([&] { return editor.StatusBar().find("New tag") != std::string::npos; }))
        << editor.StatusBar();
    editor.Choose(kSaveToSong);
    EXPECT_NE(editor.StatusBar().find("Saved into the song's tags."), std::string::npos)
        << editor.StatusBar();
    auto entries = synced_lyrics(mp3);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<unsigned, std::string>{0, "first"}));
    // The line break travels at the start of the later entry, not at the end of the one before.
    EXPECT_EQ(entries[1].second, "\nsecond");
    EXPECT_GE(entries[1].first, 1500u);
    EXPECT_LT(entries[1].first, 1600u);
    // The lyrics file itself waits for Save.
    EXPECT_EQ(test::read_file(songs_folder() + "/Song.txt"), "[00:00:00]first\nsecond\n");

    // A WAV song holds no tags: the item is greyed while it plays.
    ASSERT_EQ(harness::choose_menu_item(host.Window(), "Playback/Next"), B_OK);
    EXPECT_TRUE(test::eventually([&] { return !can_save_to_song(editor); }));
}

TEST(SongTagsInHost, LyricsTheSongCarriesAreOfferedWhenNoFileIsBesideIt)
{
    std::string mp3 = test::encode_song(songs_folder() + "/Carried.mp3", "lamemp3enc");
    // Written before the player starts, and with no Carried.txt beside the song, which is what
    // makes the editor turn to the tags.
    ASSERT_EQ(TSongTags::WriteLyrics(mp3, {"[00:01:00]from the tags", "[00:02:00]second"}), B_OK);
    RunningHost host({{mp3}, {test::editor_addon()}, false});
    EditorDriver editor;
    ASSERT_NE(editor.window, nullptr);
    ASSERT_TRUE(test::eventually([&] { return can_save_to_song(editor); }));

    // Declined, the lyrics file is offered to be made as before.
    harness::press_key(editor.window, 'l', B_COMMAND_KEY);
    answer("carries lyrics in its tags:\n\"Carried.mp3\"", 'n');
    answer("Create it as a new file?", 'n');
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_EQ(editor.Title(), EditorDriver::kNewTitle);

    harness::press_key(editor.window, 'l', B_COMMAND_KEY);
    answer("carries lyrics in its tags", 'y');
    ASSERT_TRUE(editor.TitleBecomes("Carried.txt - Vorlane Editor"));
    EXPECT_NE(editor.StatusBar().find("from the song's tags"), std::string::npos)
        << editor.StatusBar();
    // Taking the lyrics from the tags only fills the editor, and this save puts them in the text
    // file.
    editor.Key('s', B_COMMAND_KEY);
    EXPECT_EQ(test::read_file(songs_folder() + "/Carried.txt"),
        "[00:01:00]from the tags\n[00:02:00]second\n");
}
