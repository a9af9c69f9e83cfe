/*
 * Checks the editor's undo and redo through its menus, its keys and the files it saves. The
 * fixture runs the editor in a player without a song, which makes stamps predictable. One test
 * sends a table of changes through the same round of change, undo and redo, and the others cover
 * mode switches, the question about unsaved changes and where a run of typing ends. The journal
 * belongs to the open document, so opening a file starts each round with nothing to undo.
 */
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>

#include "EditorDriver.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using kit::harness::press_key;
using kit::harness::type_text;
using kit::harness::wait_for_idle;
using test::EditorDriver;
using test::read_file;
using test::RunningHost;
using test::write_file;

namespace {

constexpr uint32 kCtrl = B_COMMAND_KEY;
constexpr uint32 kCtrlShift = B_COMMAND_KEY | B_SHIFT_KEY;

// The editor in a player that plays nothing: every stamp reads [00:00:00].
class UndoInHost : public ::testing::Test {
protected:
    UndoInHost() : host({{}, {test::editor_addon()}, false}) {}

    // Whether the Edit menu's item with this label can be chosen.
    bool Enabled(const char* label)
    {
        editor.window->Lock();
        // A missing menu or item reads as disabled. The table test expects both labels to be
        // enabled at some point of each round, so a wrong label would show there.
        BMenuItem* edit = editor.window->KeyMenuBar()->FindItem("E) Edit");
        BMenuItem* item = edit != nullptr ? edit->Submenu()->FindItem(label) : nullptr;
        bool enabled = item != nullptr && item->IsEnabled();
        editor.window->Unlock();
        return enabled;
    }

    // Built before the editor and destroyed after it, because the editor's window lives in this
    // player.
    RunningHost host;
    EditorDriver editor;
};

// Waits until the window is idle, so that the change is finished when the caller saves the file. A
// failed check leaves this helper only, and the calling test goes on.
void answer_yes(const EditorDriver& editor, const char* menuPath)
{
    ASSERT_EQ(kit::harness::choose_menu_item(editor.window, menuPath), B_OK) << menuPath;
    ASSERT_EQ(kit::harness::answer_alert('y'), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
}

} // namespace

TEST_F(UndoInHost, EachKindOfChangeIsUndoneAndRedoneAndSaysWhatAndWhere)
{
    // Holds a tag with hundredths, a short tag and a line without one, so a change to all tags
    // shows what it does to each kind. Three nudges, for example, make [01:20:03] of the first tag
    // and still count as one step.
    const std::string original = "[01:20:00]Hello\n[00:05]b\nc\n";
    struct Case {
        const char* name;
        std::function<void(const EditorDriver&)> change;
        // The whole file after the change, or null where the exact text is not checked, as for the
        // drop, whose place depends on a point in the window.
        const char* after;
        // The words the status bar puts after "Undone: " and "Redone: ".
        const char* step;
        // The line the status bar names after the undo, counted from 1, with 0 for no check.
        int line;
    } const cases[] = {
        {"stamp", [](const EditorDriver& e) { e.Key(' '); }, "[00:00:00]Hello\n[00:05]b\nc\n",
            "time tag", 1},
        {"nudges, one step", [](const EditorDriver& e) { e.Key('+'); e.Key('+'); e.Key('+'); },
            "[01:20:03]Hello\n[00:05]b\nc\n", "moving a tag", 1},
        {"removing a tag",
            [](const EditorDriver& e) { e.Key(B_DOWN_ARROW); e.Key(B_DELETE); },
            "[01:20:00]Hello\nb\nc\n", "removing a tag", 2},
        {"shift",
            [](const EditorDriver& e) {
                // The dialog takes milliseconds. 1000 makes [01:21:00] of [01:20:00] and [00:06]
                // of [00:05], each in its own form, and the line without a tag stays as it is.
                e.Choose("E) Edit/F) Fine-Shift All Time Tags...");
                BWindow* dialog = EditorDriver::ShownPanel("Fine-Shift All Time Tags");
                ASSERT_NE(dialog, nullptr);
                type_text(dialog, "1000");
                press_key(dialog, B_ENTER);
                ASSERT_EQ(wait_for_idle(), B_OK);
            },
            "[01:21:00]Hello\n[00:06]b\nc\n", "shifting all tags", 1},
        {"convert",
            [](const EditorDriver& e) {
                // Only the long tag changes, to [01:20], since [00:05] is short already.
                answer_yes(e, "E) Edit/S) Shorten Tags [xx:xx:xx] → [xx:xx]");
            },
            "[01:20]Hello\n[00:05]b\nc\n", "converting all tags", 1},
        {"delete all",
            [](const EditorDriver& e) { answer_yes(e, "E) Edit/D) Delete All Time Tags..."); },
            "Hello\nb\nc\n", "deleting all tags", 1},
        {"a run of typing",
            [](const EditorDriver& e) {
                e.Key('e', kCtrl);
                e.Key(B_DOWN_ARROW);
                type_text(e.window, "new ");
                // Enter belongs to the same run as the letters, so one undo takes back the text
                // and the line break together.
                e.Key(B_ENTER);
                ASSERT_EQ(wait_for_idle(), B_OK);
            },
            "[01:20:00]Hello\nnew \n[00:05]b\nc\n", "typing", 2},
        {"a run of deleting",
            [](const EditorDriver& e) {
                e.Key('e', kCtrl);
                e.Key(B_DOWN_ARROW);
                e.Key(B_BACKSPACE);
                e.Key(B_BACKSPACE);
            },
            "[01:20:00]Hell[00:05]b\nc\n", "deleting", 1},
        {"a drop of text",
            [](const EditorDriver& e) {
                e.Key('e', kCtrl);
                kit::harness::drop_text(e.window, BPoint(60, 100), "dropped");
                ASSERT_EQ(wait_for_idle(), B_OK);
            },
            nullptr, "drop", 0},
    };
    // Gives each round a file of its own and picks the redo keys, Ctrl+Shift+Z in even rounds and
    // Ctrl+Y in odd ones.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = editor.OpenInTagInput("undo" + std::to_string(round) + ".lrc", original);
        EXPECT_FALSE(Enabled("U) Undo"));
        c.change(editor);
        std::string after = editor.Saved(file);
        if (c.after != nullptr)
            EXPECT_EQ(after, c.after);
        EXPECT_NE(after, original);
        // The file has just been saved, so this also shows that saving does not empty the journal.
        EXPECT_TRUE(Enabled("U) Undo"));
        EXPECT_FALSE(Enabled("R) Redo"));

        editor.Key('z', kCtrl);
        // Read before the next save, so that the bar still speaks of the undo.
        std::string status = editor.StatusBar();
        EXPECT_NE(status.find(std::string("Undone: ") + c.step), std::string::npos) << status;
        if (c.line > 0) {
            EXPECT_NE(status.find("Line: " + std::to_string(c.line)), std::string::npos) << status;
        }
        EXPECT_EQ(editor.Saved(file), original) << "one Ctrl+Z takes the whole change back";
        EXPECT_FALSE(Enabled("U) Undo"));
        EXPECT_TRUE(Enabled("R) Redo"));

        // Ctrl+Shift+Z and Ctrl+Y both redo.
        editor.Key(round % 2 == 0 ? 'z' : 'y', round % 2 == 0 ? kCtrlShift : kCtrl);
        status = editor.StatusBar();
        EXPECT_NE(status.find(std::string("Redone: ") + c.step), std::string::npos) << status;
        EXPECT_EQ(editor.Saved(file), after);
        round++;
    }
}

TEST_F(UndoInHost, UndoReachesBackAcrossModeSwitches)
{
    std::string file = editor.OpenInTagInput("modes.lrc", "a\nb\n");
    // Each stamp moves on to the next line, so two presses stamp both lines as two steps.
    editor.Key(' ');
    editor.Key(' ');
    editor.Key('e', kCtrl);
    // The caret comes to the last stamped line; typing there is one step.
    type_text(editor.window, "x");
    ASSERT_EQ(wait_for_idle(), B_OK);
    editor.Key('d', kCtrl);
    EXPECT_EQ(editor.Saved(file), "[00:00:00]a\nx[00:00:00]b\n");

    // Three steps are on the journal: the typed "x" and the two stamps. The menu item takes back
    // the first of them and the two keys below the rest.
    editor.Choose("E) Edit/U) Undo");
    EXPECT_EQ(editor.Saved(file), "[00:00:00]a\n[00:00:00]b\n");
    editor.Key('z', kCtrl);
    editor.Key('z', kCtrl);
    EXPECT_EQ(editor.Saved(file), "a\nb\n");
    EXPECT_FALSE(Enabled("U) Undo"));
    // Nothing left to undo: Ctrl+Z changes nothing.
    editor.Key('z', kCtrl);
    EXPECT_EQ(editor.Saved(file), "a\nb\n");

    // Redo goes forward again through the same switches, in free edit too.
    editor.Key('e', kCtrl);
    editor.Key('y', kCtrl);
    editor.Key('y', kCtrl);
    editor.Key('y', kCtrl);
    EXPECT_EQ(editor.Saved(file), "[00:00:00]a\nx[00:00:00]b\n");
}

TEST_F(UndoInHost, UndoBackToTheSavedTextStillCountsAsAnEdit)
{
    std::string file = editor.OpenInTagInput("saved.lrc", "[00:10:00]a\n");
    editor.Key(' ');
    editor.Key('z', kCtrl);
    // Reads the disk directly, as saving through the editor would leave no unsaved edit for New to
    // ask about.
    EXPECT_EQ(read_file(file), "[00:10:00]a\n");
    // Undo changes the document as any edit does: New asks before dropping it.
    press_key(editor.window, 'n', kCtrl);
    ASSERT_NE(kit::harness::find_alert(), nullptr);
    // Escape cancels New, so the same document stays open with its title.
    ASSERT_EQ(kit::harness::answer_alert(B_ESCAPE), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(editor.Title(), "saved.lrc - Vorlane Editor");
    // Opening a file starts its journal afresh.
    editor.Drop(write_file(test::temp_root() + "/home/other.lrc", "x\n"));
    // The drop raises the question too, and "n" lets the edit go so that the other file opens.
    ASSERT_EQ(kit::harness::answer_alert('n'), B_OK);
    EXPECT_TRUE(editor.TitleBecomes("other.lrc - Vorlane Editor"));
    EXPECT_FALSE(Enabled("U) Undo"));
}

TEST_F(UndoInHost, ACaretMovedElsewhereEndsARunOfTyping)
{
    std::string file = editor.OpenInTagInput("runs.lrc", "one\ntwo\n");
    editor.Key('e', kCtrl);
    type_text(editor.window, "ab");
    ASSERT_EQ(wait_for_idle(), B_OK);
    // The arrow and Home move the caret without changing the text, and that alone must part "ab"
    // and "cd" into two steps.
    editor.Key(B_DOWN_ARROW);
    editor.Key(B_HOME);
    type_text(editor.window, "cd");
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(editor.Saved(file), "abone\ncdtwo\n");
    editor.Key('z', kCtrl);
    EXPECT_EQ(editor.Saved(file), "abone\ntwo\n") << "only the typing after the jump goes";
    editor.Key('z', kCtrl);
    EXPECT_EQ(editor.Saved(file), "one\ntwo\n");
}
