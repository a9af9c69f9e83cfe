/*
 * Drives BFilePanel with simulated keys, clicks and alert answers, then checks the rows shown, the
 * folder reached and the messages delivered. The fixture gives each test its own folder tree and a
 * looper as the panel's target. PanelView reads the window, and Take() empties the looper, so a
 * check of messages covers just what arrived since the Take() before it. A confirmed choice
 * arrives as the panel's own message followed by a B_CANCEL notice, which expect_cancel()
 * examines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <app/AppDefs.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/ListView.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <tracker/FilePanel.h>

#include "PanelTestSupport.h"
#include "common/TempHome.h"

using namespace kit::harness;
using test::MessageSink;
using test::PanelView;
using test::ref_paths;

namespace {

struct PanelFixture : ::testing::Test {
    // Members are built in declaration order, root, sink, target, so the messenger is made from a
    // looper that already exists and runs. The counter is raised before use, so the first test
    // gets panel-1.
    PanelFixture() : root(test::make_panel_tree(++sTrees)), sink(new MessageSink), target(sink) {}
    ~PanelFixture() override
    {
        // Quit() must be called with the looper locked, and it also frees the looper, so sink is
        // never deleted by hand.
        if (sink->Lock())
            sink->Quit();
    }

    // The caller owns the panel. As a local of the test body it is destroyed before the fixture's
    // destructor quits the looper that the panel targets.
    std::unique_ptr<BFilePanel> MakePanel(file_panel_mode mode, bool multiple = true)
    {
        entry_ref start;
        get_ref_for_path(root.c_str(), &start);
        return std::make_unique<BFilePanel>(mode, &target, &start, 0, multiple);
    }

    // Shared by all tests in the process, so that no two of them work in the same tree.
    static inline int sTrees = 0;
    std::string root;
    MessageSink* sink;
    BMessenger target;
};

std::string folder_of(BFilePanel& panel)
{
    // A key or click may still be on its way to the window, so the folder is asked for only once
    // everything has been handled.
    EXPECT_EQ(wait_for_idle(), B_OK);
    entry_ref ref;
    panel.GetPanelDirectory(&ref);
    return BPath(&ref).Path();
}

// The notice names its panel by pointer and carries in "old_what" the code of the message the
// panel was set to send: B_REFS_RECEIVED or B_SAVE_REQUESTED by default, or the code given to
// SetMessage().
void expect_cancel(const BMessage& message, BFilePanel* panel, uint32 oldWhat)
{
    EXPECT_EQ(message.what, B_CANCEL);
    void* source = nullptr;
    int32 what = 0;
    EXPECT_EQ(message.FindPointer("source", &source), B_OK);
    EXPECT_EQ(source, panel);
    EXPECT_EQ(message.FindInt32("old_what", &what), B_OK);
    EXPECT_EQ(uint32(what), oldWhat);
}

} // namespace

using FilePanel = PanelFixture;

TEST_F(FilePanel, OpensAFileFoundByKeysAndSendsItsRefsThenCancel)
{
    auto panel = MakePanel(B_OPEN_PANEL);
    panel->Show();
    PanelView view(*panel);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(view.Rows(), (std::vector<std::string>{"Songs/", "notes.txt"}))
        << "folders first, hidden entries left out";

    // Typing selects by the start of the name with case folded: 's' finds "Songs/" here, and "b."
    // finds "B.lrc" further down.
    press_key(view.window, 's');
    press_key(view.window, B_ENTER);
    EXPECT_EQ(view.Rows(), (std::vector<std::string>{"a.lrc", "B.lrc"}))
        << "typing chooses the folder, Enter goes in";
    EXPECT_EQ(folder_of(*panel), root + "/Songs");
    // This also empties the sink, so the two messages counted below both come from opening the
    // file.
    EXPECT_TRUE(sink->Take().empty()) << "a folder is never handed back";

    type_text(view.window, "b.");
    press_key(view.window, B_ENTER);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].what, B_REFS_RECEIVED);
    EXPECT_EQ(ref_paths(sent[0]), std::vector<std::string>{root + "/Songs/B.lrc"});
    expect_cancel(sent[1], panel.get(), B_REFS_RECEIVED);
    EXPECT_FALSE(panel->IsShowing());

    panel->Show();
    PanelView again(*panel);
    EXPECT_EQ(folder_of(*panel), root + "/Songs") << "shown again where it was left";
}

TEST_F(FilePanel, OpensSeveralFilesAndDoubleClicksOpen)
{
    // The tree has a single visible file at its top, so a second one is needed for a multiple
    // selection. It is written before the panel reads the folder.
    std::ofstream(root + "/more.txt") << "y";
    auto panel = MakePanel(B_OPEN_PANEL);
    panel->Show();
    PanelView view(*panel);
    ASSERT_EQ(view.Rows(), (std::vector<std::string>{"Songs/", "more.txt", "notes.txt"}));
    click(view.window, view.RowPoint(1));
    // Shift extends the selection from row 1 to row 2. The modifier stays held until it is
    // cleared, and would otherwise also apply to the Enter and the clicks that follow.
    set_modifiers(B_SHIFT_KEY);
    click(view.window, view.RowPoint(2));
    set_modifiers(0);
    press_key(view.window, B_ENTER);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ref_paths(sent[0]), (std::vector<std::string>{root + "/more.txt", root + "/notes.txt"}));

    panel->Show();
    PanelView again(*panel);
    click(again.window, again.RowPoint(0));
    // Two clicks on one row make a double click. Row 0 is "Songs/" for the first pair and, once
    // the folder has been entered, "a.lrc" for the second.
    click(again.window, again.RowPoint(0));
    EXPECT_EQ(again.Rows(), (std::vector<std::string>{"a.lrc", "B.lrc"})) << "double click goes in";
    click(again.window, again.RowPoint(0));
    click(again.window, again.RowPoint(0));
    sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(ref_paths(sent[0]), std::vector<std::string>{root + "/Songs/a.lrc"});
}

TEST_F(FilePanel, GoesUpByBackspaceAndByThePathMenu)
{
    auto panel = MakePanel(B_OPEN_PANEL);
    // Starting one level down leaves a parent inside the tree to go up to.
    panel->SetPanelDirectory((root + "/Songs").c_str());
    panel->Show();
    PanelView view(*panel);
    // The last part of the root path, such as "panel-3". It is the parent's label in the path
    // menu, and its first letter is the key typed there.
    std::string leaf = root.substr(root.find_last_of('/') + 1);
    view.window->Lock();
    auto* path = dynamic_cast<BMenuField*>(view.window->FindView("PathMenu"));
    ASSERT_NE(path, nullptr);
    // The path menu begins with the folder shown, goes on with its parent and ends at the root of
    // the file system.
    EXPECT_STREQ(path->Menu()->ItemAt(0)->Label(), "Songs");
    EXPECT_STREQ(path->Menu()->ItemAt(1)->Label(), leaf.c_str());
    EXPECT_STREQ(path->Menu()->ItemAt(path->Menu()->CountItems() - 1)->Label(), "/");
    BPoint field = path->ConvertToScreen(path->Bounds().Center()) - view.window->Frame().LeftTop();
    // The window has to be unlocked before the click, since its own thread needs the lock to
    // handle it.
    view.window->Unlock();
    click(view.window, field);
    // The menu must be open before the letter is typed, or the key would go to the file list
    // instead.
    ASSERT_EQ(wait_for_idle(), B_OK);
    press_key(view.window, 'p');
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(folder_of(*panel), root) << "chosen from the path menu by its letter";

    panel->SetPanelDirectory((root + "/Songs").c_str());
    click(view.window, view.RowPoint(0));
    press_key(view.window, B_BACKSPACE);
    EXPECT_EQ(folder_of(*panel), root);
    // Option with the up arrow also goes to the parent, here from the test's tree to the temporary
    // folder that holds it.
    press_key(view.window, B_UP_ARROW, B_OPTION_KEY);
    EXPECT_EQ(folder_of(*panel), test::temp_root());
    auto rows = view.Rows();
    // The trees of other tests may lie in the same folder, so only the presence of this one is
    // checked, not the whole list.
    EXPECT_NE(std::find(rows.begin(), rows.end(), leaf + "/"), rows.end());
}

TEST_F(FilePanel, SavesANameIntoTheFolderThenCancels)
{
    auto panel = MakePanel(B_SAVE_PANEL);
    BMessage request(B_SAVE_REQUESTED);
    // A field of the caller's own, to show that the panel adds the folder and name to the message
    // it was given rather than sending a bare one.
    request.AddInt32("Encoding", 1);
    panel->SetMessage(&request);
    panel->SetSaveText("new.lrc");
    panel->Show();
    PanelView view(*panel);
    view.window->Lock();
    // The lookups start at the window's first child, which fixes that the menu bar and the name
    // field both lie below it.
    BView* first = view.window->ChildAt(0);
    EXPECT_NE(dynamic_cast<BMenuBar*>(first->FindView("MenuBar")), nullptr);
    auto* name = dynamic_cast<BTextControl*>(first->FindView("text view"));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->Text(), "new.lrc");
    view.window->Unlock();

    press_key(view.window, B_ENTER);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].what, B_SAVE_REQUESTED);
    EXPECT_EQ(ref_paths(sent[0], "directory"), std::vector<std::string>{root});
    // FindString() hands out a pointer into the message, so sent has to stay alive and unchanged
    // while saved is in use.
    const char* saved = nullptr;
    EXPECT_EQ(sent[0].FindString("name", &saved), B_OK);
    EXPECT_STREQ(saved, "new.lrc");
    // Starts at a value the message does not hold, so a missing field fails the comparison below.
    int32 encoding = -1;
    sent[0].FindInt32("Encoding", &encoding);
    EXPECT_EQ(encoding, 1) << "the panel's message keeps its fields";
    expect_cancel(sent[1], panel.get(), B_SAVE_REQUESTED);
}

TEST_F(FilePanel, SaveRefusesEmptyNamesAndSlashesAndGoesIntoNamedFolders)
{
    auto panel = MakePanel(B_SAVE_PANEL);
    panel->Show();
    PanelView view(*panel);
    for (const char* bad : {"", "a/b.lrc", "/"}) {
        panel->SetSaveText(bad);
        press_key(view.window, B_ENTER);
        ASSERT_EQ(wait_for_idle(), B_OK);
        // An empty name is ignored without an alert, so for it only the silence and the open panel
        // are checked. The two names with a slash must raise an alert that mentions the slash.
        if (bad[0] != '\0') {
            BAlert* alert = find_alert();
            ASSERT_NE(alert, nullptr) << "a name holding / is refused with an alert";
            EXPECT_NE(std::string(alert->Text()).find('/'), std::string::npos);
            // The alert has to be answered before the next round, which types into the panel
            // again.
            EXPECT_EQ(answer_alert(B_ENTER), B_OK);
        }
        EXPECT_TRUE(sink->Take().empty()) << bad;
        EXPECT_TRUE(panel->IsShowing()) << bad;
    }
    // The name of an existing folder is taken as a place to go: Enter moves the panel into "Songs"
    // and sends nothing.
    panel->SetSaveText("Songs");
    press_key(view.window, B_ENTER);
    EXPECT_EQ(folder_of(*panel), root + "/Songs");
    EXPECT_TRUE(sink->Take().empty());
}

TEST_F(FilePanel, EscapeAndTheCloseBoxCancelOnce)
{
    auto panel = MakePanel(B_OPEN_PANEL);
    // A code that is not one of the defaults shows that "old_what" follows SetMessage().
    BMessage mine('mine');
    panel->SetMessage(&mine);
    panel->Show();
    PanelView view(*panel);
    press_key(view.window, B_ESCAPE);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 1u);
    expect_cancel(sent[0], panel.get(), 'mine');
    // Escape has already hidden the panel, so this call must not produce a second notice.
    panel->Hide();
    EXPECT_TRUE(sink->Take().empty()) << "hiding a hidden panel tells nothing";

    panel->Show();
    // The panel has to be on screen again before its close box is used.
    ASSERT_EQ(wait_for_idle(), B_OK);
    close_window(view.window);
    sent = sink->Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].what, B_CANCEL);
    EXPECT_EQ(panel->Window(), view.window) << "the close box hides the panel, it stays";
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(FilePanel, AMissingStartFolderFallsBackToHome)
{
    auto panel = MakePanel(B_OPEN_PANEL);
    // Three kinds of unusable folder: a path that does not exist, an empty path, and a path to a
    // file. Only the last is placed below root; the others are passed as they stand. The panel is
    // never shown, as its folder can be set and asked for without that.
    for (const char* missing : {"/no/such/folder", "", "notes.txt"}) {
        std::string path = std::string(missing) == "notes.txt" ? root + "/notes.txt" : missing;
        panel->SetPanelDirectory(path.c_str());
        EXPECT_EQ(folder_of(*panel), getenv("HOME")) << missing;
    }
    // The cast chooses the overload, since a bare null would fit both the path and the entry_ref
    // version.
    panel->SetPanelDirectory(static_cast<const entry_ref*>(nullptr));
    EXPECT_EQ(folder_of(*panel), getenv("HOME"));
}

TEST_F(FilePanel, NamesThatAreNotUtf8ShowAndOpen)
{
    // The bytes 0xFF and 0xFE never occur in UTF-8. Each is shown as U+FFFD, which is EF BF BD in
    // UTF-8, while the file keeps its real name on disk.
    std::string odd = root + "/Songs/\xff\xfe.lrc";
    std::ofstream(odd) << "z";
    auto panel = MakePanel(B_OPEN_PANEL);
    panel->SetPanelDirectory((root + "/Songs").c_str());
    panel->Show();
    PanelView view(*panel);
    EXPECT_EQ(view.Rows(), (std::vector<std::string>{"a.lrc", "B.lrc", "\xEF\xBF\xBD\xEF\xBF\xBD.lrc"}));
    // The odd name sorts last, so End selects it without having to type it.
    press_key(view.window, B_END);
    press_key(view.window, B_ENTER);
    auto sent = sink->Take();
    ASSERT_FALSE(sent.empty());
    // The ref must carry the bytes from the disk, not the marks seen in the list; a path made from
    // the marks would name no file.
    EXPECT_EQ(ref_paths(sent[0]), std::vector<std::string>{odd});
}

// The name field can only show a name that is not UTF-8 with marks in place of
// its bad bytes; saving over the file picked in the list still names that file.
TEST_F(FilePanel, SavingOverAPickedFileWhoseNameIsNotUtf8NamesThatFile)
{
    std::string odd = "\xff\xfe.lrc";
    std::ofstream(root + "/Songs/" + odd) << "z";
    auto panel = MakePanel(B_SAVE_PANEL);
    panel->SetPanelDirectory((root + "/Songs").c_str());
    panel->Show();
    PanelView view(*panel);
    // Row 2 is the odd file, after "a.lrc" and "B.lrc".
    click(view.window, view.RowPoint(2));
    press_key(view.window, B_ENTER);
    ASSERT_NE(find_alert(), nullptr) << "the picked file exists, so replacing it is asked";
    EXPECT_EQ(answer_alert("Replace"), B_OK);
    auto sent = sink->Take();
    ASSERT_FALSE(sent.empty());
    const char* name = nullptr;
    EXPECT_EQ(sent[0].FindString("name", &name), B_OK);
    // A failed FindString() does not stop the test, and building a string from a null pointer is
    // undefined, hence the fallback to an empty one.
    EXPECT_EQ(std::string(name != nullptr ? name : ""), odd);
}

TEST_F(FilePanel, AFolderThatVanishedShowsEmptyAndThePanelStaysUsable)
{
    std::string doomed = root + "/doomed";
    mkdir(doomed.c_str(), 0755);
    auto panel = MakePanel(B_OPEN_PANEL);
    panel->SetPanelDirectory(doomed.c_str());
    panel->Show();
    PanelView view(*panel);
    // The folder goes away while the panel shows it; Refresh() then makes the panel read a path
    // that no longer exists.
    rmdir(doomed.c_str());
    panel->Refresh();
    EXPECT_TRUE(view.Rows().empty());
    view.window->Lock();
    auto* path = dynamic_cast<BMenuField*>(view.window->FindView("PathMenu"));
    EXPECT_STREQ(path->Menu()->ItemAt(0)->Label(), "doomed") << "its name still shows";
    view.window->Unlock();
    // Going up must work from the vanished folder too. The parent is read afresh, so "doomed" is
    // missing from its rows.
    press_key(view.window, B_BACKSPACE);
    EXPECT_EQ(view.Rows(), (std::vector<std::string>{"Songs/", "notes.txt"}));
}

TEST_F(FilePanel, SaveAsksBeforeReplacingAFile)
{
    auto panel = MakePanel(B_SAVE_PANEL);
    panel->SetSaveText("notes.txt");
    panel->Show();
    PanelView view(*panel);
    press_key(view.window, B_ENTER);
    BAlert* alert = find_alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::string(alert->Text()).find("\"notes.txt\""), std::string::npos);
    // Escape declines the replacement. The panel stays open with the name still in its field, so a
    // plain Enter can ask the same question again below.
    EXPECT_EQ(answer_alert(B_ESCAPE), B_OK);
    EXPECT_TRUE(sink->Take().empty()) << "kept: nothing is saved";
    EXPECT_TRUE(panel->IsShowing());

    press_key(view.window, B_ENTER);
    ASSERT_NE(find_alert(), nullptr);
    EXPECT_EQ(answer_alert("Replace"), B_OK);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].what, B_SAVE_REQUESTED);
    const char* name = nullptr;
    EXPECT_EQ(sent[0].FindString("name", &name), B_OK);
    EXPECT_STREQ(name, "notes.txt");
    EXPECT_EQ(sent[1].what, B_CANCEL);

    // Picking a file in the list names it.
    panel->Show();
    PanelView again(*panel);
    panel->SetPanelDirectory((root + "/Songs").c_str());
    // Row 1 in "Songs" is "B.lrc", and the click must replace the "notes.txt" left in the field.
    click(again.window, again.RowPoint(1));
    ASSERT_EQ(wait_for_idle(), B_OK);
    again.window->Lock();
    auto* field = dynamic_cast<BTextControl*>(again.window->FindView("text view"));
    EXPECT_STREQ(field->Text(), "B.lrc");
    again.window->Unlock();
}

namespace {

// A save panel that adds a field of its own to what the user confirms, and
// finds its window's menu bar to add a menu, as an application's panel does.
class ChoosingPanel : public BFilePanel {
public:
    explicit ChoosingPanel(BMessenger* target) : BFilePanel(B_SAVE_PANEL, target)
    {
        // The window exists once the base constructor has run, before the panel is ever shown, so
        // views can be added here. It must be locked while its views are touched, and the menu bar
        // takes ownership of the new menu.
        Window()->Lock();
        auto* bar = dynamic_cast<BMenuBar*>(Window()->ChildAt(0)->FindView("MenuBar"));
        if (bar != nullptr)
            bar->AddItem(new BMenu("Encoding"));
        Window()->Unlock();
    }
    void SendMessage(const BMessenger* messenger, BMessage* message) override
    {
        // The field has to be added before the base class is called, because that call is what
        // sends the message.
        message->AddInt32("CRType", 2);
        BFilePanel::SendMessage(messenger, message);
    }
};

} // namespace

TEST_F(FilePanel, ASubclassSeesEveryConfirmedMessageAndReachesTheMenuBar)
{
    ChoosingPanel panel(&target);
    panel.SetPanelDirectory(root.c_str());
    panel.SetSaveText("fresh.lrc");
    panel.Show();
    PanelView view(panel);
    view.window->Lock();
    auto* bar = dynamic_cast<BMenuBar*>(view.window->ChildAt(0)->FindView("MenuBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->ItemAt(0)->Label(), "Encoding");
    view.window->Unlock();
    press_key(view.window, B_ENTER);
    auto sent = sink->Take();
    ASSERT_EQ(sent.size(), 2u);
    int32 crType = -1;
    EXPECT_EQ(sent[0].FindInt32("CRType", &crType), B_OK);
    EXPECT_EQ(crType, 2);
    EXPECT_FALSE(sent[1].HasInt32("CRType")) << "the cancel notice does not go through it";
}
