/*
 * Drives the editor's main window as a user would, with keys, menu choices and answers to alerts,
 * and checks its menus, marked mode, status text, frame and history. Each test starts its own host
 * with the editor add-on and finds the window by the title it has while no file is open. Actions
 * take effect in other threads, so results are read after the harness reports idle or are polled
 * with eventually, and direct reads of menus and titles are made under the window lock. Modifiers
 * set through the harness stay held until set again, so the tests that hold Ctrl clear them once
 * done.
 */
#include <app/AppDefs.h>
#include <app/Message.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <storage/Image.h>
#include <support/List.h>

#include "EditorWalk.h"
#include "EditorWindowSupport.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"
#include "hostapi/GeneralPlugin.h"

using kit::harness::choose_menu_item;
using kit::harness::press_key;
using test::eventually;
using test::private_editor;
using test::RunningHost;
using test::walk::look_at;
using test::walk::Seen;
namespace fs = std::filesystem;

namespace {

// Also serves as proof that no file was opened: opening one changes the title to that file's name,
// as in "song.txt - Vorlane Editor".
constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";

// Writes a lyrics file and asks the window to add it to the history, as the
// editor view does after an opening.
entry_ref add_song_to_history(BWindow* window)
{
    std::string song = test::temp_root() + "/song.txt";
    std::ofstream(song) << "[00:01]la\n";
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path(song.c_str(), &ref), B_OK);
    BMessage added('_ahr');
    added.AddRef("refs", &ref);
    // The message is only posted, so a caller has to wait for idle before it reads the history.
    window->PostMessage(&added);
    return ref;
}

// Runs the plug-in's Init on the application's thread, again after the host has already started
// it. Index 0 is the editor because it is the one add-on the calling test loads.
void init_editor(RunningHost& host)
{
    host.OnAppThread([&] { host.App()->Plugins().PluginAt(0)->Init(); });
}

} // namespace

TEST(MainWindow, InitOpensTheWindowWithItsMenusInTheSavedMode)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    Seen seen = look_at(window);
    EXPECT_EQ(seen.menus,
        (std::vector<std::string>{"F) File", "E) Edit", "M) Mode", "P) Playback", "T) Tools", "H) Help"}));
    EXPECT_EQ(seen.markedMode, "T) To the Hundredth [xx:xx:xx]");
    EXPECT_EQ(seen.frame, BRect(5, 24, 400, 200));
    EXPECT_NE(seen.status.find("[Ext]"), std::string::npos) << seen.status;
}

TEST(MainWindow, ModeShortcutsAndMenuChoicesReachTheEditorView)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    // Each row starts from the mode the row before it left, so the order counts: the last row can
    // show that the submenu's own item picks extended tags because the row above it has switched
    // to free editing. A null how means the key is pressed with the command key; otherwise the
    // menu path is chosen.
    struct Step {
        const char* how;
        char key;
        const char* marked;
        const char* symbol;
    } steps[] = {
        {nullptr, 'e', "E) Edit Freely", "[Free]"},
        {nullptr, 'd', "D) Down to the Second [xx:xx]", "[Std]"},
        {"M) Mode/E) Edit Freely", 0, "E) Edit Freely", "[Free]"},
        {"M) Mode/T) Tag Input/T) To the Hundredth [xx:xx:xx]", 0,
            "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
        {"M) Mode/T) Tag Input/D) Down to the Second [xx:xx]", 0,
            "D) Down to the Second [xx:xx]", "[Std]"},
        {nullptr, 't', "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
        {nullptr, 'e', "E) Edit Freely", "[Free]"},
        // The tag-input submenu's own item chooses extended tags.
        {"M) Mode/T) Tag Input", 0, "T) To the Hundredth [xx:xx:xx]", "[Ext]"},
    };
    for (const Step& step : steps) {
        if (step.how != nullptr)
            ASSERT_EQ(choose_menu_item(window, step.how), B_OK) << step.how;
        else
            press_key(window, step.key, B_COMMAND_KEY);
        Seen seen = look_at(window);
        EXPECT_EQ(seen.markedMode, step.marked) << (step.how ? step.how : "key");
        EXPECT_NE(seen.status.find(step.symbol), std::string::npos) << seen.status;
    }
}

// With the editor as the only add-on, Ctrl+P ends in an alert instead of a window; the tool bar
// tests load the displayer as well where they need the preferences, and there the same key opens
// them.
TEST(MainWindow, PreferencesShortcutGoesToTheCommunicationManager)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    press_key(window, 'p', B_COMMAND_KEY);
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("Cannot show the preferences window."),
        std::string::npos);
    EXPECT_EQ(kit::harness::answer_alert('u'), B_OK);
}

TEST(MainWindow, SharedPreferencesOpenBesideTheEditorAndTheirFormatRelabelsItsMenus)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(choose_menu_item(window, "T) Tools/S) Shared TOVALI Preferences..."), B_OK);
    BWindow* prefs = kit::harness::find_window("TOVALI Common Preferences", 5000000);
    ASSERT_NE(prefs, nullptr);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    // The window opens 20 below the editor's top left corner: for an editor at (5, 24) that is (5,
    // 44).
    EXPECT_EQ(prefs->Frame().LeftTop(), look_at(window).frame.LeftTop() + BPoint(0, 20));

    // The editor's components reach the window through its port.
    ASSERT_TRUE(eventually([&] { return kit::harness::find_view(prefs, "AccKeyFormat") != nullptr; }));
    ASSERT_EQ(kit::harness::choose_in_menu_field(prefs, "Accelerator Format: ", "a - "), B_OK);
    ASSERT_EQ(kit::harness::click_view(prefs, "ButtonOK"), B_OK);
    Seen seen;
    // The menus are relabelled some time after OK, so the window is looked at again until the new
    // format shows. Keeping the last look outside the lambda lets the failure text and the check
    // of the marked mode use it; the empty test guards menus[0] when a look finds no menus.
    EXPECT_TRUE(test::eventually([&] {
        seen = look_at(window);
        return !seen.menus.empty() && seen.menus[0] == "F - File";
    })) << (seen.menus.empty() ? "" : seen.menus[0]);
    EXPECT_EQ(seen.markedMode, "T - To the Hundredth [xx:xx:xx]");
}

TEST(MainWindow, ClosingStoresFrameAndModeForTheNextOpening)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    press_key(window, 'e', B_COMMAND_KEY);
    kit::harness::move_window(window, BPoint(60, 70));
    ASSERT_EQ(look_at(window).frame.LeftTop(), BPoint(60, 70));
    press_key(window, 'w', B_COMMAND_KEY);
    // The old window has to be gone first, or the search after Init could find it again and the
    // test would pass without anything having been stored.
    ASSERT_TRUE(eventually([] { return kit::harness::find_window(kNewTitle) == nullptr; }));

    init_editor(host);
    window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    Seen seen = look_at(window);
    EXPECT_EQ(seen.frame.LeftTop(), BPoint(60, 70));
    EXPECT_EQ(seen.markedMode, "E) Edit Freely");
}

TEST(MainWindow, EditingTheLanguageFileRelabelsTheMenus)
{
    // The test rewrites a language file beside the add-on, so it loads the add-on private_editor
    // returns and not the one the other tests use.
    std::string addOn = private_editor();
    RunningHost host({{}, {addOn}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    fs::path language = fs::path(addOn).parent_path() / "Language/English.llt";
    test::replace_in_file(language.string(), "Menu_File = File", "Menu_File = Document");
    EXPECT_TRUE(eventually([&] {
        std::vector<std::string> menus = look_at(window).menus;
        return !menus.empty() && menus[0] == "F) Document";
    }));
    // The rebuilt menus mark the mode still, and carry the commands.
    EXPECT_EQ(look_at(window).markedMode, "T) To the Hundredth [xx:xx:xx]");
    press_key(window, 'e', B_COMMAND_KEY);
    EXPECT_EQ(look_at(window).markedMode, "E) Edit Freely");
}

TEST(MainWindow, HistoryListsAddedFilesAndDeletesAllOnlyWhenConfirmed)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    // Reads the labels of the Open submenu, with " (off)" added to disabled items. It waits for
    // idle before taking the lock, because the window handles no messages while the test holds it.
    auto history = [&] {
        EXPECT_EQ(kit::harness::wait_for_idle(), B_OK);
        std::vector<std::string> labels;
        auto* bar = dynamic_cast<BMenuBar*>(kit::harness::find_view(window, "MenuBar"));
        window->Lock();
        BMenu* open = bar->SubmenuAt(0)->FindItem("O) Open")->Submenu();
        for (int32 i = 0; i < open->CountItems(); i++) {
            BMenuItem* item = open->ItemAt(i);
            labels.push_back(std::string(item->Label()) + (item->IsEnabled() ? "" : " (off)"));
        }
        window->Unlock();
        return labels;
    };
    // An empty history is two disabled items; the first has an empty label, so it reads as just "
    // (off)".
    EXPECT_EQ(history(), (std::vector<std::string>{" (off)", "D) Delete All History... (off)"}));

    add_song_to_history(window);
    std::vector<std::string> listed = history();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_NE(listed[0].find("song.txt"), std::string::npos) << listed[0];
    EXPECT_EQ(listed[2], "D) Delete All History...");

    // The buttons carry their accelerator letters, and answer to them.
    for (char answer : {'n', 'a'}) {
        // No comes first because it must leave all three items for the second round; Delete All
        // then brings the list back to the two it has when empty.
        ASSERT_EQ(choose_menu_item(window, "F) File/O) Open/D) Delete All History..."), B_OK);
        BAlert* alert = kit::harness::find_alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_NE(std::string(alert->Text()).find("The whole history will be deleted."),
            std::string::npos);
        ASSERT_EQ(alert->CountButtons(), 2);
        std::vector<std::string> buttons = {alert->ButtonAt(0)->Label(), alert->ButtonAt(1)->Label()};
        // With wrong labels the letters cannot be relied on as answers, so the alert is dismissed
        // by its first button's own label before the test gives up.
        if (buttons != std::vector<std::string>{"N) No", "A) Delete All"}) {
            kit::harness::answer_alert(alert->ButtonAt(0)->Label());
            FAIL() << buttons[0] << ", " << buttons[1];
        }
        EXPECT_EQ(kit::harness::answer_alert(answer), B_OK);
        EXPECT_EQ(history().size(), answer == 'n' ? 3u : 2u) << answer;
    }
    EXPECT_EQ(history().back(), "D) Delete All History... (off)");
}

TEST(MainWindow, AHistoryItemChosenWithCtrlHeldIsRemovedWhileAnOpeningAskedByCtrlLOpens)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    entry_ref ref = add_song_to_history(window);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    std::string item;
    window->Lock();
    auto* bar = window->KeyMenuBar();
    item = bar->SubmenuAt(0)->FindItem("O) Open")->Submenu()->ItemAt(0)->Label();
    window->Unlock();

    kit::harness::set_modifiers(B_COMMAND_KEY | B_CONTROL_KEY);
    ASSERT_EQ(choose_menu_item(window, ("F) File/O) Open/" + item).c_str()), B_OK);
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("song.txt"), std::string::npos) << alert->Text();
    EXPECT_EQ(kit::harness::answer_alert('y'), B_OK);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    window->Lock();
    // The item is looked up anew, as the removal has changed the submenu. An empty label is the
    // blank entry of an empty history.
    std::string first = bar->SubmenuAt(0)->FindItem("O) Open")->Submenu()->ItemAt(0)->Label();
    std::string title = window->Title();
    window->Unlock();
    EXPECT_EQ(first, "");
    EXPECT_EQ(title, kNewTitle);

    // The view's own opening request, as Ctrl+L makes it, opens with Ctrl held.
    BMessage open(B_REFS_RECEIVED);
    open.AddRef("refs", &ref);
    // This request goes straight to the view. The modifiers are the same as for the menu choice
    // above, yet here they must not lead to a removal.
    window->PostMessage(&open, kit::harness::find_view(window, "VorlaneEditorView"));
    EXPECT_NE(kit::harness::find_window("song.txt - Vorlane Editor", 5000000), nullptr);
    kit::harness::set_modifiers(0);
}

TEST(MainWindow, AHistoryItemChosenThroughItsShortcutOpensItsFile)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    add_song_to_history(window);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    // Ctrl and Shift stay held while the opening is handled, as a user's hand
    // is still on them.
    const uint32 held = B_COMMAND_KEY | B_CONTROL_KEY | B_SHIFT_KEY;
    kit::harness::set_modifiers(held);
    // The newest entry is the history's first, shown with Ctrl+Shift+0.
    press_key(window, '0', held);
    EXPECT_NE(kit::harness::find_window("song.txt - Vorlane Editor", 5000000), nullptr);
    // Ctrl is held here as well, but as part of the shortcut, so it must not count as a wish to
    // remove the item.
    EXPECT_EQ(kit::harness::find_alert(300000), nullptr);
    kit::harness::set_modifiers(0);
}

TEST(MainWindow, AHistoryItemChosenWithEnterInItsOpenMenuWithCtrlHeldAsksToRemoveIt)
{
    RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* window = kit::harness::find_window(kNewTitle, 5000000);
    ASSERT_NE(window, nullptr);
    add_song_to_history(window);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    // F10 opens the File menu at its first item; Load Lyrics, then Open, are
    // below it.
    kit::harness::press_function_key(window, B_F10_KEY);
    // Each key waits until the one before it has taken effect. The arrows go without modifiers;
    // Ctrl is set only once the submenu is open, so that it touches the final choice alone.
    for (int32 key : {B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW}) {
        ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
        press_key(window, key);
    }
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    ASSERT_NE(kit::harness::open_menu_window(window, 1), nullptr);
    const uint32 ctrl = B_COMMAND_KEY | B_CONTROL_KEY;
    kit::harness::set_modifiers(ctrl);
    press_key(window, B_ENTER, ctrl);
    BAlert* alert = kit::harness::find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("Remove \"song.txt\" from the history?"),
        std::string::npos) << alert->Text();
    EXPECT_EQ(kit::harness::answer_alert('n'), B_OK);
    kit::harness::set_modifiers(0);
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    window->Lock();
    std::string title = window->Title();
    window->Unlock();
    // Declining must leave everything as it was, so the file may not be opened either.
    EXPECT_EQ(title, kNewTitle);
}
