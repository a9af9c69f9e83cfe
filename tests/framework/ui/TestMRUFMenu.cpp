/*
 * Checks how TMRUF turns its list of recent files into menu items: which part of the target menu
 * it replaces, how the position gives an item its key and shortcut, and what a chosen item sends.
 * The tests set a target menu and a format, add paths and call GenerateMenu before they read the
 * menu. The path added last comes first, so the expected labels run against the order of the
 * AddMRUF calls.
 */
#include <gtest/gtest.h>
#include <app/AppDefs.h>
#include <fstream>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/SeparatorItem.h>
#include <interface/Window.h>
#include <mutex>
#include <storage/EntryRef.h>
#include <storage/Path.h>
#include <string>
#include <vector>

#include "framework/MRUF.h"

using namespace kit::harness;

namespace {

std::vector<std::string> labels_of(const BMenu& menu)
{
    // A separator counts as an item and gives an empty label, which is the "" in the expected
    // lists.
    std::vector<std::string> labels;
    for (int32 i = 0; i < menu.CountItems(); i++)
        labels.push_back(menu.ItemAt(i)->Label());
    return labels;
}

TEST(MRUFMenu, ReplacesTheHistoryUpToTheSeparatorNewestFirst)
{
    BMenu menu("History");
    for (const char* old : {"old1", "old2", "old3"})
        menu.AddItem(new BMenuItem(old, new BMessage('old ')));
    menu.AddSeparatorItem();
    menu.AddItem(new BMenuItem("Clear", new BMessage('clr ')));
    TMRUF list;
    // Without a target menu there is nothing to fill, and null is returned.
    EXPECT_EQ(list.GenerateMenu(), nullptr);
    list.SetTgtMenu(&menu);
    list.SetSeparator("a) ");
    // The first two files share a name but not a folder. Both stay in the list and get the same
    // name in the menu, so entries are told apart by the whole path.
    list.AddMRUF("/songs/a.lrc");
    list.AddMRUF("/other/a.lrc");
    list.AddMRUF("/songs/b.lrc");

    ASSERT_EQ(list.GenerateMenu(), &menu);
    EXPECT_EQ(labels_of(menu), (std::vector<std::string>{"0) b.lrc", "1) a.lrc", "2) a.lrc", "", "Clear"}));
    EXPECT_NE(dynamic_cast<BSeparatorItem*>(menu.ItemAt(3)), nullptr);
    // The cast makes the zero an index; a bare 0 could also be taken for a null pointer. It
    // removes b.lrc, the newest, and the remaining two are numbered from 0 again.
    list.RemoveMRUF(int32(0));
    list.GenerateMenu();
    EXPECT_EQ(labels_of(menu), (std::vector<std::string>{"0) a.lrc", "1) a.lrc", "", "Clear"}));
}

TEST(MRUFMenu, KeysDigitsThenLettersAndShortcutsOnlyForDigits)
{
    struct Case {
        int32 triggerBase;
        int32 index;
        std::string label;
        char shortcut;
    };
    // The key is the trigger base plus the index: 1 + 8 gives "9", 0 + 10 gives "A" and 1 + 10
    // gives "B". From ten on there is a letter in the label but no shortcut, written here as 0.
    const std::vector<Case> cases = {
        {0, 0, "0) 0.lrc", '0'},
        {1, 8, "9) 8.lrc", '9'},
        {0, 10, "A) 10.lrc", 0},
        {1, 10, "B) 10.lrc", 0},
    };
    for (const Case& c : cases) {
        BMenu menu("History");
        TMRUF list;
        // Leaves room for the twelve files added below, so that index 10 exists.
        list.SetMaxMRUF(20);
        list.SetShowSC(true);
        list.SetSeparator("a) ");
        list.SetTriggerBase(c.triggerBase);
        list.SetTgtMenu(&menu);
        // Added backwards because the newest comes first: file 0 is added last and lands at index
        // 0, so each file's number equals its index.
        for (int32 i = 11; i >= 0; i--)
            list.AddMRUF(("/s/" + std::to_string(i) + ".lrc").c_str());
        list.GenerateMenu();
        BMenuItem* item = menu.ItemAt(c.index);
        ASSERT_NE(item, nullptr);
        uint32 modifiers = 0;
        EXPECT_EQ(item->Label(), c.label);
        EXPECT_EQ(item->Shortcut(&modifiers), c.shortcut) << c.label;
        if (c.shortcut != 0) {
            EXPECT_EQ(modifiers, uint32(B_SHIFT_KEY | B_COMMAND_KEY));
        }
    }
}

TEST(MRUFMenu, TheDefaultOrAnEmptyFormatShowsTheFileNameAloneAtTheTargetBase)
{
    // The first pass never calls SetSeparator and so tests the format a new list starts with; only
    // the empty string is set explicitly.
    for (const char* format : {"・", ""}) {
        BMenu menu("File");
        menu.AddItem(new BMenuItem("Open", new BMessage('open')));
        TMRUF list;
        if (std::string(format).empty())
            list.SetSeparator(format);
        // The history starts at index 1, which keeps "Open" in place although the menu has no
        // separator.
        list.SetTgtBase(1);
        list.SetTgtMenu(&menu);
        list.AddMRUF("/songs/a.lrc");
        list.GenerateMenu();
        EXPECT_EQ(labels_of(menu), (std::vector<std::string>{"Open", "a.lrc"}));
    }
}

// A window with a History menu whose chosen items it writes down.
class HistoryWindow : public BWindow {
public:
    HistoryWindow() : BWindow(BRect(100, 100, 399, 299), "History", B_TITLED_WINDOW, 0)
    {
        auto* bar = new BMenuBar(BRect(0, 0, 299, 20), "MenuBar");
        bar->AddItem(history);
        history->AddSeparatorItem();
        history->AddItem(new BMenuItem("Clear", new BMessage('clr ')));
        AddChild(bar);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != B_REFS_RECEIVED)
            return BWindow::MessageReceived(message);
        // A file can arrive in two forms: as a reference, or as a plain path in a "path" string.
        // The word "missing" in the log marks the second form, so the test can tell which one was
        // sent.
        entry_ref ref;
        const char* path = nullptr;
        std::lock_guard lock(fLock);
        if (message->FindRef("refs", &ref) == B_OK)
            fOpened.push_back(BPath(&ref).Path());
        else if (message->FindString("path", &path) == B_OK)
            fOpened.push_back(std::string("missing ") + path);
    }

    std::vector<std::string> Opened()
    {
        std::lock_guard lock(fLock);
        return fOpened;
    }

    // Initialized before the constructor's body runs, which adds it to the bar. From then on it
    // belongs to the bar, and through it to the window, and is not deleted here.
    BMenu* history = new BMenu("History");

private:
    // The window's thread writes the log and the test thread reads it.
    std::mutex fLock;
    std::vector<std::string> fOpened;
};

TEST(MRUFMenu, AChosenItemSendsTheReferenceOfItsFile)
{
    std::string folder = getenv("HOME");
    for (const char* name : {"/first.lrc", "/second.lrc"})
        std::ofstream(folder + name) << "[00:01]la\n";
    auto* window = new HistoryWindow;
    TMRUF list;
    list.SetSeparator("a) ");
    list.SetTgtMenu(window->history);
    list.SetTgtHandler(window);
    list.AddMRUF((folder + "/first.lrc").c_str());
    list.AddMRUF((folder + "/second.lrc").c_str());
    // Neither this file nor its folder exists, so it is the one expected as a plain path.
    list.AddMRUF("/no/such/folder/gone.lrc");
    window->Lock();
    list.GenerateMenu();
    window->Unlock();
    window->Show();
    ASSERT_EQ(wait_for_idle(), B_OK);

    // first.lrc was added first of three and is therefore the oldest, at index 2.
    ASSERT_EQ(choose_menu_item(window, "History/2) first.lrc"), B_OK);
    ASSERT_EQ(choose_menu_item(window, "History/0) gone.lrc"), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(window->Opened(), (std::vector<std::string>{
        folder + "/first.lrc", "missing /no/such/folder/gone.lrc"}));
    // Quit needs the window locked and deletes it, so the pointer is dead afterwards.
    window->Lock();
    window->Quit();
}

} // namespace
