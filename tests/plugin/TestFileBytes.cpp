/*
 * Runs the editor add-on inside a host player and compares the files it saves with the exact bytes
 * expected. A test writes a file under the temporary home, drops it on the editor and waits for
 * its name in the window title before it sends any key. The keys then nudge the first tag or save,
 * and the file is read back from disk. Tests on the shared fixture start with a new host and an
 * empty document list, while the last one starts its own host, because leftovers and history must
 * be on disk before the editor runs.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EditorDriver.h"
#include "common/TempHome.h"
#include "framework/MRUF.h"
#include "host/RunningHost.h"

using kit::harness::press_key;
using kit::harness::type_text;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::read_file;
using test::RunningHost;
using test::write_file;

namespace {

// Searched for as a part of the status bar text; each case checks that it is there when bytes are
// unexplained and absent when they are not.
constexpr const char* kUnexplained =
    "The file holds bytes that no encoding explains; they are kept as they are.";

class FileBytes : public ::testing::Test {
protected:
    FileBytes() : host({{}, {test::editor_addon()}, false}) {}

    std::string Home(const std::string& name) const { return test::temp_root() + "/home/" + name; }

    // Declared before the driver, so the player is running when the driver is constructed and is
    // still there when the driver is destroyed.
    RunningHost host;
    EditorDriver editor;
};

// Every byte from 0x01 to 0xFF but the line ends, with an escape among them.
std::string binary_looking_line()
{
    // Gives 253 bytes: the 255 values from 1 to 255 less LF and CR, which would split the line.
    // The count starts at 1, so no NUL is included.
    std::string bytes;
    for (int byte = 1; byte < 256; byte++) {
        if (byte != '\n' && byte != '\r')
            bytes += char(byte);
    }
    return bytes;
}

} // namespace

TEST_F(FileBytes, FilesComeBackByteForByteSavedAsReadAndWithOneNudgedTag)
{
    // The file starts as head + rest and must be nudged + rest after one "+", so a change in any
    // byte behind the first tag fails the case.
    const struct Case {
        const char* what;
        std::string head; // the first line's tag, before and after one "+"
        // One nudge moves a tag by its own smallest unit: [00:01] becomes [00:02], a second later,
        // while [00:02:00] becomes [00:02:01], a hundredth later.
        std::string nudged;
        std::string rest;
        const char* marks;
        // True for the cases whose bytes are not valid UTF-8 and yet are reported as UTF8; the
        // bytes must still come back unchanged.
        bool unexplained;
    } cases[] = {
        {"Shift-JIS with half-width katakana", "[00:01]", "[00:02]",
            "\x89\xCC\x8E\x8C \xB1\xB2\xB3\r\n\xB1\xB2\xB3 line\r\n", "SJIS <CRLF>", false},
        {"JIS with escapes", "[00:01]", "[00:02]",
            "\x1B$B2N;l\x1B(B\n\x1B$B$\"\x1B(B x\n", "JIS <LF>", false},
        {"UTF-8 with a stray byte", "[00:02:00]", "[00:02:01]",
            "\xE6\xAD\xA3\xE3\x81\x97\xE3\x81\x84\xE8\xA1\x8C\n\x80 stray byte\n"
            "\xE6\x9C\x80\xE5\xBE\x8C\xE3\x81\xAE\xE8\xA1\x8C\n",
            "UTF8 <LF>", true},
        {"Latin-1", "[00:01:00]", "[00:01:01]", "D\xE9j\xE0 vu\n\xBFqu\xE9 tal?\n", "UTF8 <LF>",
            true},
        {"Windows-1252", "[00:01]", "[00:02]", "\x93quoted\x94 \x80 5\r\n\x85 more\r\n",
            "UTF8 <CRLF>", true},
        {"binary-looking text", "[00:01]", "[00:02]", "bin\n" + binary_looking_line() + "\n",
            "UTF8 <LF>", true},
    };
    // Numbers the files, so the title awaited after a drop cannot be the one left by the case
    // before.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "file" + std::to_string(index++) + ".lrc";
        const std::string original = c.head + c.rest;
        const std::string file = write_file(Home(name), original);
        editor.Drop(file);
        ASSERT_TRUE(editor.TitleBecomes(name + " - Vorlane Editor"));
        const std::string status = editor.StatusBar();
        EXPECT_NE(status.find(c.marks), std::string::npos) << status;
        EXPECT_EQ(status.find(kUnexplained) != std::string::npos, c.unexplained) << status;

        // Nothing has been edited yet, so this save shows whether reading and writing alone keep
        // the bytes.
        editor.Key('s', B_COMMAND_KEY);
        EXPECT_EQ(read_file(file), original) << "saved as read";
        // In tag input, "+" nudges the tag of the first line, the current one
        // after opening.
        editor.Key('t', B_COMMAND_KEY);
        editor.Key('+');
        editor.Key('s', B_COMMAND_KEY);
        EXPECT_EQ(read_file(file), c.nudged + c.rest) << "saved after one nudge";
        // Neither save may leave an alert open, not even for bytes that no encoding explains.
        EXPECT_EQ(kit::harness::find_alert(0), nullptr);
    }
}

TEST_F(FileBytes, SavingCharactersTheEncodingCannotHoldAsksFirst)
{
    // The text is valid UTF-8 with two accented letters that Shift-JIS lacks and one kanji that it
    // has, hence the count of 2 in the alert.
    editor.Drop(write_file(Home("accents.lrc"), "[00:01]D\xC3\xA9j\xC3\xA0 vu \xE6\xAD\x8C\n"));
    ASSERT_TRUE(editor.TitleBecomes("accents.lrc - Vorlane Editor"));
    const std::string saved = Home("accents-sjis.lrc");
    // Escape comes first, so the check that no file exists runs before the second pass, answered
    // with "s", creates it. Both passes go through the whole save panel again.
    for (int32 answer : {int32(B_ESCAPE), int32('s')}) {
        editor.Choose("F) File/A) As Another File...");
        BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
        ASSERT_NE(panel, nullptr);
        EditorDriver::ChooseInMenu(panel, "Encoding", 1);
        type_text(panel, "accents-sjis.lrc");
        press_key(panel, B_ENTER);
        BAlert* alert = kit::harness::find_alert();
        ASSERT_NE(alert, nullptr);
        const std::string text = alert->Text();
        EXPECT_NE(text.find("In this encoding 2 characters of the lyrics cannot be written"),
            std::string::npos) << text;
        EXPECT_EQ(std::string(alert->ButtonAt(1)->Label()), "S) Save Anyway");
        ASSERT_EQ(kit::harness::answer_alert(answer), B_OK);
        ASSERT_EQ(wait_for_idle(), B_OK);
        if (answer == B_ESCAPE) {
            EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing is written without the answer";
            EXPECT_EQ(editor.Title(), "accents.lrc - Vorlane Editor");
        }
    }
    EXPECT_TRUE(editor.TitleBecomes("accents-sjis.lrc - Vorlane Editor"));
    // Each accented letter has become one 0x1A byte, the kanji its Shift-JIS pair 0x89 0xCC, and
    // the ASCII text and the tag are as before.
    EXPECT_EQ(read_file(saved), "[00:01]D\x1Aj\x1A vu \x89\xCC\n");
}

using SaveFailure = FileBytes;

// The tag's seconds count the nudges: 2 is saved after the rename, 3 waits through a failed save
// and is written once the folder is back, and 4 goes to another file.
TEST_F(SaveFailure, ADocumentFollowsItsRenamedFolderAndWhereItCannotSaysWhereItLookedAndOffersSaveAs)
{
    const std::string folder = Home("album"), renamed = Home("album-renamed");
    const std::string away = Home("archive/album-renamed");
    write_file(folder + "/song.lrc", "[00:01]la\n");
    std::filesystem::create_directories(Home("archive"));
    editor.Drop(folder + "/song.lrc");
    ASSERT_TRUE(editor.TitleBecomes("song.lrc - Vorlane Editor"));
    editor.Key('t', B_COMMAND_KEY);

    // Renamed where it stands, the folder is followed.
    std::filesystem::rename(folder, renamed);
    editor.Key('+');
    editor.Key('s', B_COMMAND_KEY);
    EXPECT_EQ(kit::harness::find_alert(0), nullptr);
    EXPECT_EQ(read_file(renamed + "/song.lrc"), "[00:02]la\n");
    // Following the folder must not bring the old one back under its former name.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // Moved into another folder it is not; the save says where it looked.
    std::filesystem::rename(renamed, away);
    editor.Key('+');
    press_key(editor.window, 's', B_COMMAND_KEY);
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    const std::string text = alert->Text();
    // The path is the one of the last successful save, under the renamed folder, not the first
    // path the file was opened from.
    EXPECT_NE(text.find(renamed + "/song.lrc\n\nNo such file or directory"), std::string::npos)
        << text;
    EXPECT_EQ(std::string(alert->ButtonAt(1)->Label()), "A) As Another File...");
    ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);

    // Moved back, it saves again.
    std::filesystem::rename(away, renamed);
    // No "+" comes before this save, so the [00:03] read back shows that the nudge outlived the
    // failed save and the dismissed alert.
    editor.Key('s', B_COMMAND_KEY);
    EXPECT_EQ(read_file(renamed + "/song.lrc"), "[00:03]la\n");
    EXPECT_EQ(kit::harness::find_alert(0), nullptr);

    std::filesystem::rename(renamed, away);
    editor.Key('+');
    press_key(editor.window, 's', B_COMMAND_KEY);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    // Takes the alert's "A) As Another File..." button, which leads to the same save panel as the
    // menu item.
    ASSERT_EQ(kit::harness::answer_alert('a'), B_OK);
    BWindow* panel = EditorDriver::ShownPanel(EditorDriver::kSavePanelTitle);
    ASSERT_NE(panel, nullptr);
    type_text(panel, "elsewhere.lrc");
    press_key(panel, B_ENTER);
    EXPECT_TRUE(editor.TitleBecomes("elsewhere.lrc - Vorlane Editor"));
    // The panel starts in the home folder, as nothing else was shown before.
    EXPECT_EQ(read_file(Home("elsewhere.lrc")), "[00:04]la\n");
    // The archived file stays at its last successful save; the fourth nudge went to the new file
    // alone.
    EXPECT_EQ(read_file(away + "/song.lrc"), "[00:03]la\n");
}

namespace {

// The id of a process that has ended.
pid_t ended_process()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Reaping the child matters: until it is waited for, an ended process keeps its id and still
    // looks alive to a check by id.
    waitpid(child, nullptr, 0);
    return child;
}

// What a save of the file at path killed midway by an ended process leaves.
std::string leftover_of(const std::string& path, pid_t maker)
{
    // For opened.lrc and process 123 this makes the hidden file .opened.lrc.123-0.tmp in the same
    // folder. The id in the name tells whose save it was.
    const std::filesystem::path file(path);
    return write_file((file.parent_path() / ("." + file.filename().string() + "."
                          + std::to_string(maker) + "-0.tmp")).string(),
        "partial");
}

} // namespace

TEST(SaveLeftovers, GoWhenTheirFileIsOpenedAndForTheFilesInTheHistoryAtStartUp)
{
    const std::string home = test::temp_root() + "/home";
    const std::string recent = write_file(home + "/recent/recent.lrc", "[00:01]recent\n");
    const std::string opened = write_file(home + "/opened/opened.lrc", "[00:01]opened\n");
    const pid_t ended = ended_process();
    const std::string recentLeftover = leftover_of(recent, ended);
    const std::string openedLeftover = leftover_of(opened, ended);
    // Carries the id of this test process, which is alive throughout, so it must survive the
    // opening that removes its neighbour.
    const std::string running = leftover_of(opened, getpid());
    TMRUF history;
    history.AddMRUF(recent.c_str());
    const std::string archive = test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_MRU.arc";
    std::filesystem::create_directories(std::filesystem::path(archive).parent_path());
    // The history has to be saved before the host starts, since the clean-up at start-up is
    // expected for the files it names.
    ASSERT_TRUE(history.Save(BEntry(archive.c_str())));

    RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    EXPECT_FALSE(std::filesystem::exists(recentLeftover));
    // This file is not in the history, so its leftover stays until the file itself is opened
    // below.
    EXPECT_TRUE(std::filesystem::exists(openedLeftover));

    editor.Drop(opened);
    ASSERT_TRUE(editor.TitleBecomes("opened.lrc - Vorlane Editor"));
    EXPECT_FALSE(std::filesystem::exists(openedLeftover));
    EXPECT_TRUE(std::filesystem::exists(running)) << "a save of a running process is no leftover";
    EXPECT_EQ(read_file(opened), "[00:01]opened\n");
}
