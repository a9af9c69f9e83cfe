/*
 * Drives the sibling add-on's preferences window inside a running host by clicking and typing
 * through the harness, then checks where a change should arrive: the flattened message in the
 * shared preferences file, the editor's live TPref, and the labels and pixels of the windows.
 * Files a test depends on, such as stored settings, lyrics or a copied add-on, are written before
 * its RunningHost is constructed. A change reaches the file and the editor when OK is clicked, so
 * the checks follow that click and either wait for idle or poll. The later tests run the editor
 * beside the sibling with the demo song's lyrics open, to see stamps and row colours follow the
 * settings.
 */
#include <app/Looper.h>
#include <app/Message.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <algorithm>
#include <interface/CheckBox.h>
#include <interface/Font.h>
#include <interface/Menu.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/ListView.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <iterator>
#include <storage/Image.h>
#include <support/Autolock.h>
#include <support/OS.h>

#include "EditorWalk.h"
#include "displayer/SiblingUser.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "lyrics/LyricsName.h"
#include "core/Pref.h"

using test::retype;
using test::RunningHost;
namespace fs = std::filesystem;
namespace harness = kit::harness;

namespace {

// This lies below the TOVALI folder that lyrics_beside_demo_song() deletes, so the two paths have
// to stay in step.
std::string shared_file()
{
    return test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc";
}

std::string file_bytes(const std::string& path)
{
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file as a newer sibling might leave it: a key this one does not know, and
// the font size stored under the wrong type.
void write_foreign_prefs()
{
    BMessage stored;
    stored.AddString("Futr", "kept");
    stored.AddString("FntS", "large");
    // The one entry here that is valid and known: 40 is the time offset the Cancel test expects to
    // find in the editor and in the field.
    stored.AddInt32("TmDf", 40);
    ssize_t size = stored.FlattenedSize();
    // The buffer is sized only after the last field is added, since Flatten writes the whole
    // message into memory the caller provides.
    std::string flat(size_t(size), '\0');
    ASSERT_EQ(stored.Flatten(flat.data(), size), B_OK);
    // An ofstream does not create missing folders, and nothing has run yet that would have made
    // this one.
    fs::create_directories(fs::path(shared_file()).parent_path());
    std::ofstream(shared_file(), std::ios::binary) << flat;
}

// The result of Unflatten is not checked: with no file the message stays empty, and the caller
// notices when its Find call fails.
BMessage read_prefs_file()
{
    std::string flat = file_bytes(shared_file());
    BMessage stored;
    stored.Unflatten(flat.data(), ssize_t(flat.size()));
    return stored;
}

// Reaches into the loaded editor add-on for its global gPref, so a test sees the very object the
// editor works with. Returns null when the symbol is not found. The editor keeps ownership.
TPref* editor_prefs(RunningHost& host)
{
    int32 image = -1;
    // Index 1 is the editor because the tests that call this list the displayer first and the
    // editor second. A host with another add-on order needs another index. The lambda fills a
    // local by reference, so it has to be done before the next use of image.
    host.OnAppThread([&] { image = host.App()->Plugins().ImageAt(1); });
    void* location = nullptr;
    if (get_image_symbol(image, "gPref", B_SYMBOL_TYPE_DATA, &location) != B_OK)
        return nullptr;
    // The symbol's address is that of the pointer variable, not of the object, hence the extra
    // indirection.
    return *static_cast<TPref**>(location);
}

} // namespace

TEST(PrefWindow, OkStoresTheChangeKeepsForeignKeysAndTellsTheEditor)
{
    write_foreign_prefs();
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);

    retype(window, "TimeOffset", "250");
    // The box starts checked, so one click turns the tool bar off.
    ASSERT_EQ(harness::click_view(window, "ToolBar"), B_OK);
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);

    // The live object is checked before the file: OK must reach both, and a change in one does not
    // prove the other.
    EXPECT_EQ(prefs->timeOffset, 250);
    EXPECT_FALSE(prefs->showToolBar);
    EXPECT_TRUE(window->IsHidden());
    BMessage stored = read_prefs_file();
    const char* foreign = nullptr;
    ASSERT_EQ(stored.FindString("Futr", &foreign), B_OK);
    EXPECT_STREQ(foreign, "kept");
    float size = 0;
    // FindFloat looks for a float entry, so this passes only once the string "large" has been
    // replaced by a proper size.
    EXPECT_EQ(stored.FindFloat("FntS", &size), B_OK);
    EXPECT_EQ(size, 12.0f);
    int32 offset = 0;
    EXPECT_EQ(stored.FindInt32("TmDf", &offset), B_OK);
    EXPECT_EQ(offset, 250);
}

// The default family "Haru" is installed nowhere: the text shows in the
// desktop's interface font, the field says so, and OK keeps the choice.
TEST(PrefWindow, AFamilyThatIsNotInstalledShowsTheFamilyUsedInsteadAndIsKept)
{
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    font_family used;
    ASSERT_EQ(get_used_font_family("Haru", &used), B_OK);
    EXPECT_STRNE(used, "Haru");
    font_family installed;
    ASSERT_EQ(get_font_family(0, &installed), B_OK);
    // An installed family must come back as itself, which shows that the different name returned
    // for "Haru" is a real substitution.
    EXPECT_STREQ(get_used_font_family(installed, &used) == B_OK ? used : "", installed);

    // Asked again because the check above overwrote the buffer with the installed family.
    ASSERT_EQ(get_used_font_family("Haru", &used), B_OK);
    std::string shown;
    {
        // The menu belongs to the window's thread. The scoped lock is also released when the
        // assertion below leaves the test early.
        BAutolock locked(window);
        auto* field = dynamic_cast<BMenuField*>(window->FindView("FontFamily"));
        ASSERT_NE(field, nullptr);
        shown = field->Menu()->FindMarked() != nullptr ? field->Menu()->FindMarked()->Label() : "";
    }
    EXPECT_EQ(shown, std::string("Haru (") + used + ")");
    // Only the offset is changed, so OK writes a family nobody touched. It must be the plain
    // "Haru", not the label with the substitute in brackets.
    retype(window, "TimeOffset", "30");
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_STREQ(prefs->fontFamily, "Haru");
    BMessage file = read_prefs_file();
    const char* stored = nullptr;
    file.FindString("FntF", &stored);
    EXPECT_STREQ(stored != nullptr ? stored : "", "Haru");
}

TEST(PrefWindow, CancelLeavesTheFileAsItWasAndRevertPutsTheShownValuesBack)
{
    write_foreign_prefs();
    // Taken before the host starts, so a write during loading would show up as a difference as
    // well.
    std::string before = file_bytes(shared_file());
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    auto* toolBar = dynamic_cast<BCheckBox*>(harness::find_view(window, "ToolBar"));
    ASSERT_NE(toolBar, nullptr);

    ASSERT_EQ(harness::click_view(window, "ToolBar"), B_OK);
    EXPECT_EQ(toolBar->Value(), B_CONTROL_OFF);
    // Revert undoes the click while the window stays open, without OK or Cancel.
    ASSERT_EQ(harness::click_view(window, "Revert"), B_OK);
    EXPECT_EQ(toolBar->Value(), B_CONTROL_ON);

    retype(window, "TimeOffset", "999");
    ASSERT_EQ(harness::click_view(window, "Cancel"), B_OK);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_TRUE(window->IsHidden());
    // Comparing bytes is stricter than comparing values: rewriting the file would replace the
    // wrongly typed font size and fail here, even with the offset still 40.
    EXPECT_EQ(file_bytes(shared_file()), before);
    EXPECT_EQ(prefs->timeOffset, 40);

    // Opened again, it shows what is stored, not what was cancelled.
    window = test::open_sibling_prefs(host);
    auto* offset = dynamic_cast<BTextControl*>(harness::find_view(window, "TimeOffset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_STREQ(offset->Text(), "40");
}

TEST(PrefWindow, AChosenColourShowsInThePreviewAndReachesTheEditor)
{
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    TPref* prefs = editor_prefs(host);
    ASSERT_NE(prefs, nullptr);
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    BView* preview = harness::find_view(window, "Preview");
    ASSERT_NE(preview, nullptr);
    // A point of the ordinary row's background, left of its text.
    BPoint background = test::frame_in_window(preview).LeftTop() + BPoint(2, 2);
    EXPECT_EQ(harness::pixel_at(window, background), make_color(0, 0, 0));

    // Selects the colour that the Red, Green and Blue fields then edit.
    ASSERT_EQ(harness::click_view(window, "Background"), B_OK);
    retype(window, "Red", "10");
    retype(window, "Green", "20");
    retype(window, "Blue", "30");
    // Choosing another colour takes the typed one in.
    ASSERT_EQ(harness::click_view(window, "Text"), B_OK);
    EXPECT_EQ(harness::pixel_at(window, background), make_color(10, 20, 30));
    auto* red = dynamic_cast<BTextControl*>(harness::find_view(window, "Red"));
    ASSERT_NE(red, nullptr);
    // The fields now show the text colour, which is white, so red reads 255 and no longer the 10
    // typed for the background.
    EXPECT_STREQ(red->Text(), "255");

    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    ASSERT_EQ(harness::wait_for_idle(), B_OK);
    EXPECT_EQ(prefs->backgroundColor, make_color(10, 20, 30));
    // The text colour was selected but not edited, so the background's numbers must not have
    // leaked into it.
    EXPECT_EQ(prefs->lyricsColor, make_color(255, 255, 255));
}

namespace {

constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";

// Copies the title while the window is locked, because its own thread may replace it. Gives an
// empty string when the lock fails.
std::string title_of(BWindow* window)
{
    if (!window->Lock())
        return "";
    std::string title = window->Title();
    window->Unlock();
    return title;
}

std::string stored_string(const char* key)
{
    BMessage stored = read_prefs_file();
    const char* value = "?";
    stored.FindString(key, &value);
    // The pointer leads into the local message, so the text is copied into the returned string
    // before that message is destroyed.
    return value;
}

// A missing view, a view that is no BControl and a window that cannot be locked all give an empty
// string.
std::string label_of(BWindow* window, const char* name)
{
    auto* control = dynamic_cast<BControl*>(harness::find_view(window, name));
    if (control == nullptr || !window->Lock())
        return "";
    std::string label = control->Label();
    window->Unlock();
    return label;
}

// Walks the view tree depth first and appends to the list. The caller must hold the window's lock
// for the whole walk. Menu fields are not BControls, so they need a branch of their own.
void collect_labels(BView* view, std::vector<std::string>* labels)
{
    if (auto* control = dynamic_cast<BControl*>(view))
        labels->push_back(control->Label());
    else if (auto* field = dynamic_cast<BMenuField*>(view))
        labels->push_back(field->Label());
    for (int32 i = 0; i < view->CountChildren(); i++)
        collect_labels(view->ChildAt(i), labels);
}

// Every label of the window's controls and fields.
std::vector<std::string> labels_of(BWindow* window)
{
    std::vector<std::string> labels;
    if (!window->Lock())
        return labels;
    // One lock spans the whole walk, so the labels cannot come partly from before and partly from
    // after a relabelling.
    for (int32 i = 0; i < window->CountChildren(); i++)
        collect_labels(window->ChildAt(i), &labels);
    window->Unlock();
    return labels;
}

// An empty list counts as failure, so a window that could not be locked does not pass as fully
// translated.
bool all_texts_found(BWindow* window)
{
    std::vector<std::string> labels = labels_of(window);
    return !labels.empty()
        && std::find(labels.begin(), labels.end(), "! ERROR !") == labels.end()
        && std::find(labels.begin(), labels.end(), "") == labels.end();
}

} // namespace

TEST(PrefWindow, ChoosingAnotherLanguageRelabelsItTheLyricsDisplayAndTheEditorsMenus)
{
    RunningHost host({{}, {test::displayer_addon(), test::editor_addon()}, false});
    BWindow* editor = harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(editor, nullptr);
    // The first menu's label stands for the editor's whole language in this test.
    EXPECT_EQ(test::walk::look_at(editor).menus.front(), "F) File");
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(label_of(window, "Cancel"), "Cancel");
    EXPECT_TRUE(all_texts_found(window));
    ASSERT_EQ(harness::click_view(window, "LyricsDisplay"), B_OK);
    BWindow* lyrics = harness::find_window("Lyrics", 3000000);
    ASSERT_NE(lyrics, nullptr);

    // The built-in language is the editor's own built-in one.
    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Language", "日本語 (Japanese)"), B_OK);
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    // The editor follows in its own time, so its menu is polled. The sibling's windows are read
    // after that without polling.
    EXPECT_TRUE(test::eventually([&] { return test::walk::look_at(editor).menus.front() == "F) ファイル"; }))
        << test::walk::look_at(editor).menus.front();
    EXPECT_EQ(title_of(window), "環境設定");
    EXPECT_EQ(label_of(window, "Cancel"), "キャンセル");
    EXPECT_TRUE(all_texts_found(window));
    EXPECT_EQ(title_of(lyrics), "歌詞");
    EXPECT_EQ(stored_string("LLTF"), "");

    // Opened again, it shows the choice; choosing English brings both back.
    ASSERT_EQ(test::open_sibling_prefs(host, "環境設定"), window);
    ASSERT_EQ(kit::harness::choose_in_menu_field(window, "Language", "English"), B_OK);
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    EXPECT_TRUE(test::eventually([&] { return test::walk::look_at(editor).menus.front() == "F) File"; }));
    EXPECT_EQ(title_of(window), "Preferences");
    EXPECT_EQ(title_of(lyrics), "Lyrics");
    // The setting stores the name of the language file, not the label shown in the menu.
    EXPECT_EQ(stored_string("LLTF"), "English.llt");
}

namespace {

// The editor opens the playing song's lyrics by itself only at its first start,
// so every test starts without the settings an earlier one left.
std::string lyrics_beside_demo_song()
{
    fs::remove_all(test::temp_root() + "/config/TOVALI");
    // The name is derived from the song's path, and the file is truncated on writing, so stamps
    // saved by an earlier test are gone.
    std::string lyrics = lyrics_fname(RunningHost::DemoSong().c_str());
    std::ofstream(lyrics, std::ios::binary | std::ios::trunc) << "one\ntwo\n";
    return lyrics;
}

// The editor beside the sibling, with the lyrics of the paused demo song open in
// tag-input mode.
constexpr const char* kLyricsTitle = "Orbeat Demo.txt - Vorlane Editor";

class EditorBesideSibling : public ::testing::Test {
protected:
    EditorBesideSibling()
        : lyrics(lyrics_beside_demo_song()),
          host({{RunningHost::DemoSong()}, {test::displayer_addon(), test::editor_addon()}, false})
    {
    }

    void SetUp() override
    {
        // Puts the song at 10000 ms, the time from which the expected stamps are worked out.
        host.OnAppThread([&] { host.App()->GetPlayback().Seek(10000); });
        // The editor opens the lyrics of the song the host plays by itself.
        editor = harness::find_window(kLyricsTitle, 20000000);
        ASSERT_NE(editor, nullptr);
        // The window can have its title before the view is filled, so this waits for the two rows
        // "one" and "two".
        ASSERT_TRUE(test::eventually([&] { return RowCount() == 2; }));
    }

    // Gives -1 while the view is missing or the window cannot be locked, which lets SetUp simply
    // keep polling.
    int32 RowCount()
    {
        harness::wait_for_idle();
        auto* rows = dynamic_cast<BListView*>(harness::find_view(editor, "TagInputView"));
        if (rows == nullptr || !editor->Lock())
            return -1;
        int32 count = rows->CountItems();
        editor->Unlock();
        return count;
    }

    // A point near the left end of a row of the tag-input view, in the window.
    BPoint RowPoint(int32 row)
    {
        auto* rows = dynamic_cast<BListView*>(harness::find_view(editor, "TagInputView"));
        if (rows == nullptr || !editor->Lock())
            return BPoint(-1, -1);
        // ItemFrame is in the view's coordinates, while pixel_at is given points in the window's.
        // Going through the screen bridges them: a row at screen (110, 90) in a window at (100,
        // 50) becomes (10, 40), and the point returned is (11, 41).
        BRect frame = rows->ConvertToScreen(rows->ItemFrame(row));
        frame.OffsetBy(-editor->Frame().left, -editor->Frame().top);
        editor->Unlock();
        return BPoint(frame.left + 1, frame.top + 1);
    }

    // Space stamps the current row and moves on to the next, so two calls stamp both lines.
    // Waiting for idle keeps a later step from overtaking the stamp.
    void Stamp()
    {
        harness::press_key(editor, ' ');
        ASSERT_EQ(harness::wait_for_idle(), B_OK);
    }

    // Must stay declared before host: members are built in this order, and the old settings have
    // to be deleted and the lyrics written before the editor starts.
    std::string lyrics;
    RunningHost host;
    BWindow* editor = nullptr;
};

} // namespace

TEST_F(EditorBesideSibling, TheStampOffsetChangesTheNextStampByThatAmount)
{
    Stamp();
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    // The song stands still at 10000 ms, so the second stamp is 10000 - 1230 = 8770 ms, written
    // [00:08:77]. The first line, stamped before the change, keeps [00:10:00].
    retype(window, "TimeOffset", "-1230");
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    Stamp();
    harness::press_key(editor, 's', B_COMMAND_KEY);
    EXPECT_TRUE(test::eventually([&] {
        return file_bytes(lyrics) == "[00:10:00]one\n[00:08:77]two\n";
    })) << file_bytes(lyrics);
}

TEST_F(EditorBesideSibling, AChosenColourRepaintsTheEditorsRows)
{
    // The first row is the current one; the second is drawn on the background.
    rgb_color current = harness::pixel_at(editor, RowPoint(0));
    EXPECT_EQ(harness::pixel_at(editor, RowPoint(1)), make_color(0, 0, 0));
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(harness::click_view(window, "Background"), B_OK);
    retype(window, "Red", "0");
    retype(window, "Green", "64");
    retype(window, "Blue", "128");
    ASSERT_EQ(harness::click_view(window, "OK"), B_OK);
    EXPECT_TRUE(test::eventually([&] {
        // Lets pending drawing finish before the pixel is sampled on each try.
        harness::wait_for_idle();
        return harness::pixel_at(editor, RowPoint(1)) == make_color(0, 64, 128);
    }));
    EXPECT_EQ(harness::pixel_at(editor, RowPoint(0)), current);
}

namespace {

// A copy of the sibling add-on whose English language file the test may edit.
std::string private_sibling()
{
    fs::path built = fs::path(test::displayer_addon()).parent_path();
    fs::path folder = test::temp_root() + "/sibling";
    // The Language folder sits beside the add-on, as in the build folder, so the add-on uses this
    // copy and the edit leaves the built file alone.
    fs::create_directories(folder / "Language");
    fs::copy_file(test::displayer_addon(), folder / "gen_VorlaneD.so",
        fs::copy_options::overwrite_existing);
    // Overwriting brings back the original text if an earlier run left an edited copy.
    fs::copy_file(built / "Language/English.llt", folder / "Language/English.llt",
        fs::copy_options::overwrite_existing);
    return (folder / "gen_VorlaneD.so").string();
}

} // namespace

TEST(PrefWindow, EditingTheLanguageFileInUseRelabelsTheWindow)
{
    std::string addOn = private_sibling();
    // Only the sibling is loaded here, so editor_prefs(), which takes the second add-on, cannot be
    // used with this host.
    RunningHost host({{}, {addOn}, false});
    BWindow* window = test::open_sibling_prefs(host);
    ASSERT_NE(window, nullptr);
    fs::path language = fs::path(addOn).parent_path() / "Language/English.llt";
    std::string text = file_bytes(language.string());
    size_t title = text.find("PrefWin_Title = Preferences");
    // Without this check, a changed line in the language file would show up as a puzzling timeout
    // further down.
    ASSERT_NE(title, std::string::npos);
    text.replace(title, strlen("PrefWin_Title = Preferences"), "PrefWin_Title = Settings");
    std::ofstream(language, std::ios::binary | std::ios::trunc) << text;
    // Nothing is clicked after the write: the add-on has to notice the changed file by itself, so
    // the title is polled.
    EXPECT_TRUE(test::eventually([&] { return title_of(window) == "Settings"; }))
        << title_of(window);
}
