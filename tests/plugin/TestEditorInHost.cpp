/*
 * Works the editor in a running host as a user would, through drops, menus, keys and dialogs, and
 * compares titles, status text and saved files. The fixture loads the add-on before a test body
 * begins; tests that must prepare settings or language files first build their own host. Most
 * checks end at the file on disk, so they cover reading, editing and writing together.
 */
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <storage/Entry.h>

#include "EditorDriver.h"
#include "EditorWalk.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"
#include "lyrics/LyricsInfo.h"
#include "core/Pref.h"

using kit::harness::press_key;
using kit::harness::type_text;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::read_file;
using test::RunningHost;
using test::write_file;

namespace {

class EditorInHost : public ::testing::Test {
protected:
    EditorInHost() : host({{}, {test::editor_addon()}, false}) {}

    std::string Home(const std::string& name) const { return test::temp_root() + "/home/" + name; }

    // Opens path by a drop and waits until the window shows it.
    void Open(const std::string& path)
    {
        // The title changes once the file has been opened, so waiting for it keeps later keys from
        // reaching the editor too early.
        editor.Drop(path);
        std::string leaf = std::filesystem::path(path).filename().string();
        ASSERT_TRUE(editor.TitleBecomes(leaf + " - Vorlane Editor"));
    }

    // Declared before the driver, so the add-on is loaded when the driver is constructed and the
    // host outlives it.
    RunningHost host;
    EditorDriver editor;
};

} // namespace

TEST_F(EditorInHost, TheFineShiftDialogShiftsEachTagByItsOwnFormsRounding)
{
    std::string file = write_file(Home("shift.lrc"),
        "[00:01:00]a\n[00:01]b\n[01:23:45]c\n[00:10]d\nplain\n");
    Open(file);
    // The second case starts from the first one's result. Tags with hundredths shift exactly: 1.00
    // s + 1.5 s = 2.50 s, then - 0.7 s = 1.80 s. Tags of whole seconds are rounded to the nearest:
    // 1 s + 1.5 s = 2.5 s becomes 3 s, then 2.3 s becomes 2 s. A line without a tag stays as it
    // is.
    struct Case {
        const char* typed;
        const char* saved;
    } const cases[] = {
        {"+1500", "[00:02:50]a\n[00:03]b\n[01:24:95]c\n[00:12]d\nplain\n"},
        {"-700", "[00:01:80]a\n[00:02]b\n[01:24:25]c\n[00:11]d\nplain\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.Choose("E) Edit/F) Fine-Shift All Time Tags...");
        BWindow* dialog = EditorDriver::ShownPanel("Fine-Shift All Time Tags");
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(kit::harness::find_view(dialog, "D) Delta time [ms]:"), nullptr);
        EXPECT_NE(kit::harness::find_view(dialog, "G) Go"), nullptr);
        // The field's text is selected: typing replaces the amount given last.
        type_text(dialog, c.typed);
        press_key(dialog, B_ENTER);
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_TRUE(EditorDriver::Hidden(dialog));
        std::string status = editor.StatusBar();
        // The comparison adds 1 to the pointer when the text starts with a plus, so "+1500" is
        // looked for as "1500 [ms]" while "-700" keeps its sign.
        EXPECT_NE(status.find(std::string(c.typed + (c.typed[0] == '+')) + " [ms]"),
            std::string::npos) << status;
        editor.Key('s', B_COMMAND_KEY);
        EXPECT_EQ(read_file(file), c.saved);
    }
}

namespace {

// Opens a file whose first line has a tag and whose other lines hold bytes
// that are no UTF-8, nudges the tag and saves: only the first line changes.
void nudge_and_save(const EditorDriver& editor, const std::string& file,
    std::initializer_list<const char*> damaged)
{
    // Collects the damaged lines exactly as written, so that the same bytes serve as input and as
    // the expected end of the saved file.
    std::string untouched;
    for (const char* line : damaged)
        untouched += std::string(line) + "\n";
    write_file(file, "[00:01]first\n" + untouched);
    editor.Drop(file);
    ASSERT_TRUE(editor.TitleBecomes(std::filesystem::path(file).filename().string()
        + " - Vorlane Editor"));
    // Confirms the encoding before anything is edited. Had the file been taken for another one,
    // equal bytes at the end would say nothing about how invalid UTF-8 is kept.
    EXPECT_NE(editor.StatusBar().find("UTF8 <LF>"), std::string::npos) << editor.StatusBar();
    // In tag input, "+" nudges the tag of the first line, the current one
    // after opening.
    editor.Key('t', B_COMMAND_KEY);
    editor.Key('+');
    editor.Key('s', B_COMMAND_KEY);
    // The first tag moving from 00:01 to 00:02 proves that the file was really saved; the lines
    // after it must match byte for byte.
    EXPECT_EQ(read_file(file), "[00:02]first\n" + untouched);
}

} // namespace

TEST_F(EditorInHost, LinesOfInvalidUtf8AreWrittenBackByteForByteWhenUntouched)
{
    // Sequences shaped like UTF-8, so the file is taken for UTF-8, that are
    // none: an overlong form, a surrogate, a code point beyond the last.
    nudge_and_save(editor, Home("shaped.lrc"),
        {"overlong \xc0\xaf", "surrogate \xed\xa0\x80", "beyond \xf4\x90\x80\x80"});
}

TEST(EditorReadingUtf8, StrayBytesOfADamagedFileAreWrittenBackByteForByteWhenUntouched)
{
    // Files read as UTF-8 whatever they hold, as the shared preferences may say.
    TPref prefs;
    // The encoding is fixed in the shared preferences, which must be on disk before the host loads
    // the add-on. The fixture starts its host on construction, too early for this, so the test
    // builds its own.
    prefs.readEncoding = kEncodingUTF8;
    std::string shared = test::temp_root() + "/config/TOVALI/Shared/VorlaneShared_Prefs.arc";
    std::filesystem::create_directories(std::filesystem::path(shared).parent_path());
    ASSERT_TRUE(prefs.Save(BEntry(shared.c_str())));
    RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    nudge_and_save(editor, test::temp_root() + "/home/stray.lrc",
        {"bad \xff\xfe\x80 bytes", "\xc3\x28 torn", "cut \xe3\x81"});
}

TEST_F(EditorInHost, DropsOpenTheFirstFileAndNothingOfAFolderOrAVanishedFile)
{
    std::string first = write_file(Home("first.lrc"), "first\n");
    std::string second = write_file(Home("second.lrc"), "second\n");
    // Two files are dropped at once. The second is read again at the end to show that it was left
    // alone.
    kit::harness::drop_refs(editor.window, BPoint(100, 100), {first, second}, true);
    ASSERT_TRUE(editor.TitleBecomes("first.lrc - Vorlane Editor"));
    editor.Key('e', B_COMMAND_KEY);
    // Leaves an unsaved change, so that the command further down has something to ask about and a
    // wrongly opened file would not pass unnoticed.
    type_text(editor.window, "changed ");
    ASSERT_EQ(wait_for_idle(), B_OK);

    // A folder, or a file gone by the time the drop is handled (the window is
    // busy with a question meanwhile), opens nothing and asks nothing.
    std::filesystem::create_directories(Home("Folder.lrc"));
    editor.Drop(Home("Folder.lrc"));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(kit::harness::find_alert(300000), nullptr);
    std::string vanishing = write_file(Home("vanishing.lrc"), "gone\n");
    press_key(editor.window, 'n', B_COMMAND_KEY);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    // The order matters: the file exists when it is dropped and is removed while the question
    // still holds the window, so it is gone when the drop is handled.
    editor.Drop(vanishing);
    std::filesystem::remove(vanishing);
    ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(kit::harness::find_alert(300000), nullptr);
    // Nothing may have written the file anew under its old name.
    EXPECT_FALSE(std::filesystem::exists(vanishing));

    EXPECT_EQ(editor.Title(), "first.lrc - Vorlane Editor");
    editor.Key('s', B_COMMAND_KEY);
    // Saving to the first file with the typed text shows that neither the document nor its path
    // was replaced by the later drops.
    EXPECT_EQ(read_file(first), "changed first\n");
    EXPECT_EQ(read_file(second), "second\n");
}

TEST(EditorLanguage, TheFineShiftDialogAndThePanelsTakeAnEditedLanguageFile)
{
    std::string addOn = test::walk::private_editor();
    test::walk::choose_language_file(addOn, "English.llt");
    RunningHost host({{}, {addOn}, false});
    EditorDriver editor;
    editor.Choose("E) Edit/F) Fine-Shift All Time Tags...");
    BWindow* dialog = EditorDriver::ShownPanel("Fine-Shift All Time Tags");
    ASSERT_NE(dialog, nullptr);
    // Opened once and dismissed, the dialog and the save panel already exist when the language
    // file changes. Comparing window pointers later shows that these same windows take the new
    // texts.
    press_key(dialog, B_ESCAPE);
    editor.Choose("F) File/A) As Another File...");
    BWindow* save = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(save, nullptr);
    press_key(save, B_ESCAPE);
    ASSERT_EQ(wait_for_idle(), B_OK);

    std::filesystem::path language = std::filesystem::path(addOn).parent_path() / "Language/English.llt";
    std::string text = read_file(language.string());
    for (auto [from, to] : {std::pair{"Fine_Tag_Win_Title = Fine-Shift All Time Tags",
                                "Fine_Tag_Win_Title = Shift Every Tag"},
             std::pair{"Button_Go = Go", "Button_Go = Go Ahead"},
             std::pair{"Save_Panel_Title = Save Lyrics File", "Save_Panel_Title = Keep Lyrics"}}) {
        size_t at = text.find(from);
        // Stops before the replacement, since std::string::replace throws for a position past the
        // end.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::strlen(from), to);
    }
    // Written once with the three replacements made, so a single reload can bring in the new texts
    // together.
    write_file(language.string(), text);
    EXPECT_TRUE(test::eventually([&] { return kit::harness::find_window("Shift Every Tag") == dialog; }));
    EXPECT_TRUE(test::eventually([&] { return kit::harness::find_window("Keep Lyrics") == save; }));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_NE(kit::harness::find_view(dialog, "G) Go Ahead"), nullptr);
}
