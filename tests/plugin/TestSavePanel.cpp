#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <unistd.h>

#include "EditorDriver.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"
#include "core/ExitState.h"

using test::EditorDriver;
using test::read_file;
using test::RunningHost;
using test::write_file;
using kit::harness::press_key;
using kit::harness::type_text;
using kit::harness::wait_for_idle;

namespace {

// The same four lines in each of the three encodings a file is saved in.
const std::vector<std::string> kLines[3] = {
    {"[00:01:00]\xe3\x81\x8d\xe3\x82\x89\xe3\x81\x8d\xe3\x82\x89\xe5\x85\x89\xe3\x82\x8b",
        "\xe3\x81\x8a\xe7\xa9\xba\xe3\x81\xae\xe6\x98\x9f\xe3\x82\x88", "", "Twinkle"},
    {"[00:01:00]\x82\xab\x82\xe7\x82\xab\x82\xe7\x8c\xf5\x82\xe9",
        "\x82\xa8\x8b\xf3\x82\xcc\x90\xaf\x82\xe6", "", "Twinkle"},
    {"[00:01:00]\x1b$B$-$i$-$i8w$k\x1b(B", "\x1b$B$*6u$N@1$h\x1b(B", "", "Twinkle"},
};
const char* const kLineEnds[3] = {"\n", "\r\n", "\r"};
const char* const kEncodingLabels[3] = {"UTF-8", "Shift-JIS ( Windows )", "JIS"};
const char* const kLineEndLabels[3] = {"LF ( Unix )", "CR-LF ( Windows )", "CR ( Classic Mac )"};
const char* const kEncodingMarks[3] = {"UTF8", "SJIS", "JIS"};
const char* const kLineEndMarks[3] = {"LF", "CRLF", "CR"};

std::string file_of(int encoding, int lineEnd)
{
    std::string bytes;
    for (const std::string& line : kLines[encoding])
        bytes += line + kLineEnds[lineEnd];
    return bytes;
}

class SavePanel : public ::testing::Test {
protected:
    SavePanel() : host({{}, {test::editor_addon()}, false}) {}

    // Saves the document under name through the panel, with the encoding and
    // line end chosen in its menus.
    void SaveAs(const std::string& name, int encoding, int lineEnd)
    {
        editor.Choose("F) File/A) As Another File...");
        BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
        ASSERT_NE(panel, nullptr);
        EditorDriver::ChooseInMenu(panel, "Encoding", encoding);
        EditorDriver::ChooseInMenu(panel, "Return Code", lineEnd);
        // The name field holds the document's name, all of it selected.
        type_text(panel, name.c_str());
        press_key(panel, B_ENTER);
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_TRUE(EditorDriver::Hidden(panel));
    }

    RunningHost host;
    EditorDriver editor;
};

} // namespace

TEST_F(SavePanel, SavesInEachEncodingAndLineEndByteForByte)
{
    // The panel starts in the home folder, as nothing else was shown before.
    std::string root = test::temp_root() + "/home";
    editor.Drop(write_file(root + "/source.lrc", file_of(0, 0)));
    ASSERT_TRUE(editor.TitleBecomes("source.lrc - Vorlane Editor"));
    int shownEncoding = 0, shownLineEnd = 0;
    for (int encoding = 0; encoding < 3; encoding++) {
        for (int lineEnd = 0; lineEnd < 3; lineEnd++) {
            std::string name = "saved-" + std::to_string(encoding) + std::to_string(lineEnd) + ".lrc";
            SCOPED_TRACE(name);
            editor.Choose("F) File/A) As Another File...");
            BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
            ASSERT_NE(panel, nullptr);
            // The panel starts from the document's own encoding and line end.
            EXPECT_EQ(EditorDriver::MarkedInMenu(panel, "Encoding"),
                kEncodingLabels[shownEncoding]);
            EXPECT_EQ(EditorDriver::MarkedInMenu(panel, "Return Code"),
                kLineEndLabels[shownLineEnd]);
            // The name field offers the document's own name.
            EXPECT_EQ(EditorDriver::TextOf(panel, "text view"), editor.Title().substr(0,
                editor.Title().find(" - ")));
            press_key(panel, B_ESCAPE);
            ASSERT_EQ(wait_for_idle(), B_OK);

            SaveAs(name, encoding, lineEnd);
            EXPECT_EQ(read_file(root + "/" + name), file_of(encoding, lineEnd));
            ASSERT_TRUE(editor.TitleBecomes(name + " - Vorlane Editor"));
            std::string marks = std::string(kEncodingMarks[encoding]) + " <" + kLineEndMarks[lineEnd] + ">";
            EXPECT_NE(editor.StatusBar().find(marks), std::string::npos) << editor.StatusBar();
            shownEncoding = encoding;
            shownLineEnd = lineEnd;
        }
    }
    EXPECT_EQ(read_file(root + "/source.lrc"), file_of(0, 0));
}

namespace {

// A folder no file can be made in, whoever runs the test.
std::string read_only_folder()
{
    if (geteuid() == 0)
        return "/proc";
    std::string folder = test::temp_root() + "/home/locked";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read
            | std::filesystem::perms::owner_exec);
    return folder;
}

// Starts the editor's file panels in folder, as a previous run that left them
// there would.
void leave_panels_in(const std::string& folder)
{
    TExitState state;
    state.filePanelFolder = folder;
    std::string file = test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_TRUE(state.Save(BEntry(file.c_str())));
}

// A new document with typed text, in free-edit mode.
void type_new_document(const EditorDriver& editor, const char* text)
{
    editor.Key('e', B_COMMAND_KEY);
    type_text(editor.window, text);
    ASSERT_EQ(wait_for_idle(), B_OK);
}

} // namespace

TEST_F(SavePanel, YesToTheSaveQuestionSavesThroughThePanelThenOpensTheOtherFile)
{
    std::string home = test::temp_root() + "/home";
    std::string other = write_file(home + "/other.lrc", "[00:02]other\n");
    type_new_document(editor, "typed");

    // Cancelling the panel saves nothing and leaves the other file unopened.
    editor.Drop(other);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    ASSERT_EQ(kit::harness::answer_alert('y'), B_OK);
    BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(EditorDriver::TextOf(panel, "text view"), "") << "a new document has no name yet";
    press_key(panel, B_ESCAPE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(editor.Title(), EditorDriver::kNewTitle);

    editor.Drop(other);
    ASSERT_NE(kit::harness::find_alert(), nullptr) << "the document is still modified";
    ASSERT_EQ(kit::harness::answer_alert('y'), B_OK);
    panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    type_text(panel, "typed.lrc");
    press_key(panel, B_ENTER);
    EXPECT_TRUE(editor.TitleBecomes("other.lrc - Vorlane Editor"));
    EXPECT_EQ(read_file(home + "/typed.lrc"), "typed\n");
    EXPECT_EQ(read_file(other), "[00:02]other\n");
}

TEST(SavePanelFailure, ASaveThatFailsShowsTheErrorKeepsTheDocumentAndOpensNothing)
{
    std::string folder = read_only_folder();
    leave_panels_in(folder);
    RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    std::string other = write_file(test::temp_root() + "/home/other.lrc", "other\n");
    type_new_document(editor, "unsaved");

    editor.Drop(other);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    ASSERT_EQ(kit::harness::answer_alert('y'), B_OK);
    BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    type_text(panel, "nowhere.lrc");
    press_key(panel, B_ENTER);
    BAlert* error = kit::harness::find_alert();
    ASSERT_NE(error, nullptr);
    std::string text = error->Text();
    EXPECT_NE(text.find("Cannot save the lyrics file:"), std::string::npos) << text;
    EXPECT_NE(text.find(folder + "/nowhere.lrc"), std::string::npos) << text;
    // A message has no letter shortcuts: Enter presses its one button.
    ASSERT_EQ(kit::harness::answer_alert(B_ENTER), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_FALSE(std::filesystem::exists(folder + "/nowhere.lrc"));
    EXPECT_EQ(editor.Title(), EditorDriver::kNewTitle) << "the other file is not opened";

    // Still a modified new document: opening the other file asks again.
    editor.Drop(other);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(editor.Title(), EditorDriver::kNewTitle);
}

TEST(FilePanels, ShareTheirFolderAndFindItAgainAfterARestart)
{
    std::string home = test::temp_root() + "/home";
    write_file(home + "/Songs/alpha.lrc", "alpha\n");
    write_file(home + "/Songs/Deeper/chorus.lrc", "chorus\n");
    leave_panels_in(home);
    {
        RunningHost host({{}, {test::editor_addon()}, false});
        EditorDriver editor;
        // Into Songs by the open panel, where alpha.lrc is opened.
        editor.Key('o', B_COMMAND_KEY);
        BWindow* open = EditorDriver::ShownPanel(EditorDriver::kOpenPanelTitle);
        ASSERT_NE(open, nullptr);
        press_key(open, 's');
        press_key(open, B_ENTER);
        // The panel has gone into the folder before the next letter is typed.
        ASSERT_EQ(wait_for_idle(), B_OK);
        press_key(open, 'a');
        press_key(open, B_ENTER);
        ASSERT_TRUE(editor.TitleBecomes("alpha.lrc - Vorlane Editor"));

        // The save panel starts in Songs; naming a folder goes into it.
        editor.Choose("F) File/A) As Another File...");
        BWindow* save = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
        ASSERT_NE(save, nullptr);
        type_text(save, "beta.lrc");
        press_key(save, B_ENTER);
        ASSERT_TRUE(editor.TitleBecomes("beta.lrc - Vorlane Editor"));
        EXPECT_EQ(read_file(home + "/Songs/beta.lrc"), "alpha\n");
        editor.Choose("F) File/A) As Another File...");
        ASSERT_EQ(EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle), save);
        type_text(save, "Deeper");
        press_key(save, B_ENTER);
        press_key(save, B_ESCAPE);
        ASSERT_EQ(wait_for_idle(), B_OK);

        // The open panel now starts where the save panel was left.
        editor.Key('o', B_COMMAND_KEY);
        ASSERT_EQ(EditorDriver::ShownPanel(EditorDriver::kOpenPanelTitle), open);
        press_key(open, 'c');
        press_key(open, B_ENTER);
        ASSERT_TRUE(editor.TitleBecomes("chorus.lrc - Vorlane Editor"));
    }
    {
        // A run that shows no panel keeps the folder of the run before.
        RunningHost host({{}, {test::editor_addon()}, false});
        EditorDriver editor;
    }
    RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    editor.Key('o', B_COMMAND_KEY);
    BWindow* open = EditorDriver::ShownPanel(EditorDriver::kOpenPanelTitle);
    ASSERT_NE(open, nullptr);
    press_key(open, 'c');
    press_key(open, B_ENTER);
    EXPECT_TRUE(editor.TitleBecomes("chorus.lrc - Vorlane Editor"));
}
