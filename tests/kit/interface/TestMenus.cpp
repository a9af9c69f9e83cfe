/*
 * Checks menus in a menu bar, in a menu field and as pop-ups, driven by keys, clicks and drags
 * from the harness. Chosen items send their messages to an Inbox, or in the last test to the
 * window, and the tests compare the commands that arrived. Input is handled by the window's
 * thread, so a test waits until it is idle before looking at results, and takes the window lock to
 * read menus and views. Open menus are windows of their own, which the tests look up to see
 * whether a menu is open or to click in it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <app/Messenger.h>
#include <interface/Alert.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/MenuWindow.h>
#include <interface/PopUpMenu.h>
#include <interface/SeparatorItem.h>
#include <harness/ControlHarness.h>

#include "ControlTestSupport.h"
#include "WindowTestSupport.h"

using namespace kit::harness;
using test::Inbox;
using test::ShownWindow;

namespace {

// A window with a File menu (New, a separator, Open with a sub-menu that has
// a message of its own, Save, a disabled Delete) and an Edit menu.
struct MenuWindowFixture {
    // The target of the items. A test declares its ShownWindow after the fixture, so that goes
    // first and the inbox is still there while the window closes.
    Inbox inbox;
    BWindow* window = new BWindow(BRect(100, 100, 499, 399), "Menus", B_TITLED_WINDOW, 0);
    BMenuBar* bar = new BMenuBar(BRect(0, 0, 399, 20), "MenuBar");
    BMenu* history = new BMenu("Open");

    MenuWindowFixture()
    {
        auto* file = new BMenu("File");
        file->AddItem(new BMenuItem("New", new BMessage('_new'), 'N'));
        file->AddSeparatorItem();
        history->AddItem(new BMenuItem("song.txt", new BMessage('_RRC'), '1', B_SHIFT_KEY));
        // This item has both a sub-menu and a message, so it can open the sub-menu or be chosen
        // itself.
        file->AddItem(new BMenuItem(history, new BMessage('_opn')));
        // Superitem is the item just made around the sub-menu. It was built without a shortcut, so
        // it gets one here.
        history->Superitem()->SetShortcut('O', 0);
        file->AddItem(new BMenuItem("Save", new BMessage('_sav'), 'S'));
        auto* remove = new BMenuItem("Delete", new BMessage('_del'), 'D');
        remove->SetEnabled(false);
        file->AddItem(remove);
        auto* edit = new BMenu("Edit");
        edit->AddItem(new BMenuItem("Shift", new BMessage('fttg')));
        edit->AddItem(new BMenuItem("Convert", new BMessage('cvtt')));
        bar->AddItem(file);
        bar->AddItem(edit);
        // Done menu by menu once the items are in, so that their messages go to the inbox and not
        // to the window with the bar.
        file->SetTargetForItems(inbox.Looper());
        history->SetTargetForItems(inbox.Looper());
        edit->SetTargetForItems(inbox.Looper());
        history->Superitem()->SetTarget(inbox.Looper());
        window->AddChild(bar);
    }

    // Waits first, so that commands still under way are included. The inbox is not emptied by
    // reading: a later call returns the earlier commands too. A failed wait is reported in the
    // test that called.
    std::vector<uint32> Commands()
    {
        EXPECT_EQ(wait_for_idle(), B_OK);
        return inbox.Commands();
    }

    // Gives the index of the title whose menu is open, or -1 when none is. It takes the lock
    // itself but does not wait, so input sent just before needs a wait_for_idle first.
    int32 OpenTitle()
    {
        window->Lock();
        int32 index = bar->Tracker()->IsOpen() ? bar->SelectedIndex() : -1;
        window->Unlock();
        return index;
    }
};

} // namespace

TEST(Menus, TheBarSpansItsWindowAndIsAsHighAsItsFont)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    f.window->Lock();
    // The width is the one asked for, but the height of 20 in the constructor is not kept as such:
    // it follows the font, hence only a range is checked.
    EXPECT_FLOAT_EQ(f.bar->Frame().Width(), 399);
    EXPECT_GT(f.bar->Frame().Height(), 12);
    EXPECT_LT(f.bar->Frame().Height(), 30);
    // The fixture never names a key menu bar. Adding the bar to the window is enough.
    EXPECT_EQ(f.window->KeyMenuBar(), f.bar);
    f.window->Unlock();
}

TEST(Menus, CommandKeysInvokeTheItemWithThatShortcutButNotADisabledOne)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    // Three of the six keys must do nothing: D belongs to a disabled item, 1 without Shift does
    // not match a shortcut that asks for Shift, and a plain s is no command.
    press_key(f.window, 's', B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(f.window, 'd', B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(f.window, '1', B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(f.window, '1', B_COMMAND_KEY | B_CONTROL_KEY | B_SHIFT_KEY);
    press_key(f.window, 'o', B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(f.window, 's');
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'_sav', '_RRC', '_opn'}));

    std::vector<BMessage> got = f.inbox.Messages();
    void* source = nullptr;
    int32 index = -1;
    // Besides its command, the message carries the item that sent it and that item's place in its
    // menu.
    EXPECT_EQ(got[0].FindPointer("source", &source), B_OK);
    EXPECT_EQ(got[0].FindInt32("index", &index), B_OK);
    f.window->Lock();
    EXPECT_EQ(source, f.bar->SubmenuAt(0)->FindItem("Save"));
    // The separator counts as an item: New is 0, the separator 1, Open 2 and Save 3.
    EXPECT_EQ(index, 3);
    f.window->Unlock();
}

TEST(Menus, RebuiltMenusLeaveNoStaleShortcut)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    f.window->Lock();
    BMenu* file = f.bar->SubmenuAt(0);
    // Once out of the bar the menu belongs to the caller, and deleting it takes its items along.
    ASSERT_TRUE(f.bar->RemoveItem(file));
    delete file;
    auto* rebuilt = new BMenu("File");
    rebuilt->AddItem(new BMenuItem("Close", new BMessage('clos'), 'W'));
    // The new items know nothing of the old target, so it has to be set again.
    rebuilt->SetTargetForItems(f.inbox.Looper());
    f.bar->AddItem(rebuilt, 0);
    f.window->Unlock();

    // S belonged to the deleted Save item, so only the new W may produce a command.
    press_key(f.window, 's', B_COMMAND_KEY | B_CONTROL_KEY);
    press_key(f.window, 'w', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'clos'}));
}

TEST(Menus, AClickOpensAMenuArrowsMoveAndEnterChooses)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    // A path with just the title opens the menu and chooses nothing.
    ASSERT_EQ(choose_menu_item(f.window, "File"), B_OK);
    ASSERT_EQ(f.OpenTitle(), 0);
    BWindow* menu = open_menu_window(f.window);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsActive()) << "a menu leaves the focus where it was";

    // Down lights New, then skips the separator to Open; Right opens Open's
    // sub-menu, Left closes it again, Down goes to Save.
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_RIGHT_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // The second argument is the depth: 1 is the window of the sub-menu, while the default is that
    // of the first menu.
    EXPECT_NE(open_menu_window(f.window, 1), nullptr);
    press_key(f.window, B_LEFT_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(open_menu_window(f.window, 1), nullptr);
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_ENTER);
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'_sav'}));
    EXPECT_EQ(f.OpenTitle(), -1);
    EXPECT_EQ(open_menu_window(f.window), nullptr);
}

TEST(Menus, F10AndAltWithATitlesLetterOpenThatMenuAndEscapeClosesIt)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    // F10 opens the first menu, and Right moves on to the next title without another press of F10.
    press_function_key(f.window, B_F10_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), 0);
    press_key(f.window, B_RIGHT_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), 1);
    press_key(f.window, B_ESCAPE);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), -1);

    // Alt is B_OPTION_KEY here, and e matches the title Edit at index 1.
    press_key(f.window, 'e', B_OPTION_KEY);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), 1);
    // A letter chooses the first item that starts with it.
    press_key(f.window, 'c');
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'cvtt'}));
}

TEST(Menus, PointerChoosesByPathAndASuperitemWithAMessageInvokesItself)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    ASSERT_EQ(choose_menu_item(f.window, "File/Open/song.txt"), B_OK);
    ASSERT_EQ(choose_menu_item(f.window, "File/Open"), B_OK);
    // Must come after the two successful choices: it leaves File open, which the next check needs
    // to see.
    ASSERT_EQ(choose_menu_item(f.window, "File/Delete"), B_OK);
    EXPECT_EQ(f.OpenTitle(), 0) << "a disabled item does not close the menu";
    // A label that does not exist gives an error, and no menu is left open afterwards.
    EXPECT_EQ(choose_menu_item(f.window, "File/Nothing"), B_NAME_NOT_FOUND);
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'_RRC', '_opn'}));
    EXPECT_EQ(f.OpenTitle(), -1);
}

TEST(Menus, PressDragReleaseChoosesAndAPressOutsideCloses)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    f.window->Lock();
    // The bar sits at the window's origin, so the frame of a title in the bar is also its place in
    // the window.
    BPoint title = f.bar->ItemAt(1)->Frame().LeftTop() + BPoint(5, 5);
    BMenuItem* convert = f.bar->SubmenuAt(1)->ItemAt(1);
    f.window->Unlock();

    mouse_down(f.window, title);
    ASSERT_EQ(wait_for_idle(), B_OK);
    BWindow* menu = open_menu_window(f.window);
    ASSERT_NE(menu, nullptr);
    f.window->Lock();
    // The pointer events go to the window where the button was pressed, although the item is in
    // the menu's window. The item's place is therefore turned into a screen point through the
    // menu's frame, then into a point of the first window by taking off that window's origin.
    BPoint onItem = menu->Frame().LeftTop() + convert->Frame().LeftTop() + BPoint(10, 5)
        - f.window->Frame().LeftTop();
    f.window->Unlock();
    // The button is still down from the press on the title, so letting go over the item chooses
    // it.
    mouse_move(f.window, onItem, B_PRIMARY_MOUSE_BUTTON);
    mouse_up(f.window, onItem);
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'cvtt'}));

    // A press and release on the title leaves the menu open, unlike the drag above.
    click(f.window, title);
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), 1);
    click(f.window, BPoint(300, 250));
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), -1);
    // Still the one command from the drag: the click outside chose nothing.
    EXPECT_EQ(f.Commands().size(), 1u);
}

TEST(Menus, AMenuRebuiltWhileOpenClosesCleanly)
{
    MenuWindowFixture f;
    ShownWindow shown(f.window);
    // Chooses Open itself, which sends its command and closes the menu. This is the only command
    // expected by the end of the test.
    ASSERT_EQ(choose_menu_item(f.window, "File/Open"), B_OK);
    ASSERT_EQ(choose_menu_item(f.window, "File"), B_OK);
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_RIGHT_ARROW);
    ASSERT_EQ(wait_for_idle(), B_OK);
    ASSERT_NE(open_menu_window(f.window, 1), nullptr);
    // Counts the windows of File and its sub-menu too, so both must be gone when the count has
    // dropped by two.
    size_t before = windows().size();

    f.window->Lock();
    BMenu* file = f.bar->SubmenuAt(0);
    f.bar->RemoveItem(file);
    // The menu is deleted while it and its sub-menu are on the screen, so the tracking has to let
    // go of both.
    delete file;
    f.window->Unlock();
    ASSERT_EQ(wait_for_idle(), B_OK);
    EXPECT_EQ(f.OpenTitle(), -1);
    EXPECT_EQ(windows().size(), before - 2);
    // With no menu open the keys must not choose anything, least of all an item of the deleted
    // menu.
    press_key(f.window, B_DOWN_ARROW);
    press_key(f.window, B_ENTER);
    EXPECT_EQ(f.Commands(), (std::vector<uint32>{'_opn'}));
}

TEST(Menus, RadioItemsMarkOneAndAMenuFieldShowsTheMarkedItem)
{
    Inbox inbox;
    auto* window = new BWindow(BRect(100, 100, 399, 199), "Field", B_TITLED_WINDOW, 0);
    auto* menu = new BPopUpMenu("Select ...");
    for (const char* format : {"a) ", "a・", "a - "})
        menu->AddItem(new BMenuItem(format, new BMessage('ictc')));
    menu->AddSeparatorItem();
    menu->AddItem(new BMenuItem("(None)", new BMessage('ictc')));
    // The field's bar shows the label of the marked item, so "a) " appears there before anything
    // is chosen.
    menu->ItemAt(0)->SetMarked(true);
    menu->SetTargetForItems(inbox.Looper());
    auto* field = new BMenuField(BRect(10, 10, 260, 35), "AccKeyFormat", "Accelerator Format: ",
        menu);
    window->AddChild(field);
    ShownWindow shown(window);
    window->Lock();
    EXPECT_STREQ(field->MenuBar()->ItemAt(0)->Label(), "a) ");
    // The bar's frame is relative to the field and the field's to the window. Adding both origins
    // gives a point in the window, a little inside the bar.
    BPoint face = field->MenuBar()->Frame().LeftTop() + field->Frame().LeftTop() + BPoint(10, 5);
    window->Unlock();

    click(window, face);
    ASSERT_EQ(wait_for_idle(), B_OK);
    window->Lock();
    kit::MenuTracker* tracker = field->MenuBar()->Tracker();
    BWindow* open = tracker->WindowOf(menu);
    ASSERT_NE(open, nullptr);
    // A screen point inside "(None)". The separator is item 3, which makes this item 4.
    BPoint none = open->Frame().LeftTop() + menu->ItemAt(4)->Frame().LeftTop() + BPoint(10, 5);
    window->Unlock();
    // Sent to the menu's own window, so that window's origin is taken off again. The lock is
    // released before, since the window's thread needs it to handle the click.
    click(open, none - open->Frame().LeftTop());
    ASSERT_EQ(wait_for_idle(), B_OK);

    window->Lock();
    // Marking the new item must unmark the old one and change the label on the field.
    EXPECT_EQ(menu->FindMarkedIndex(), 4);
    EXPECT_FALSE(menu->ItemAt(0)->IsMarked());
    EXPECT_STREQ(field->MenuBar()->ItemAt(0)->Label(), "(None)");
    window->Unlock();
    EXPECT_EQ(inbox.Commands(), (std::vector<uint32>{'ictc'}));
}

TEST(Menus, GoWaitsForTheChoiceAndReturnsTheItem)
{
    BPopUpMenu menu("choices", false, false);
    menu.AddItem(new BMenuItem("one", new BMessage('one')));
    menu.AddItem(new BMenuItem("two", new BMessage('two')));
    BMenuItem* chosen = nullptr;
    // Go blocks until the menu closes, so it runs in a second thread while this one plays the
    // user. chosen is a plain variable and may be read only after the join.
    std::thread caller([&] { chosen = menu.Go(BPoint(50, 60)); });

    // The thread may not have opened the menu yet, so the call is given time to find the window.
    BWindow* open = find_window("choices", 5000000);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(wait_for_idle(), B_OK);
    click(open, menu.ItemAt(1)->Frame().LeftTop() + BPoint(10, 5));
    caller.join();
    EXPECT_EQ(chosen, menu.ItemAt(1));
    EXPECT_FALSE(menu.ItemAt(1)->IsMarked()) << "not a radio menu";

    std::thread again([&] { chosen = menu.Go(BPoint(50, 60)); });
    open = find_window("choices", 5000000);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // 40 px beyond the bottom right corner is outside the menu, which closes it without a choice.
    click(open, open->Bounds().RightBottom() + BPoint(40, 40));
    again.join();
    // chosen still held the item from the first round, so null can only come from the second Go.
    EXPECT_EQ(chosen, nullptr);
}

namespace {

// A view that opens its pop-up menu through Go where it is pressed, as a
// context menu does, and keeps what Go returned and the keys typed to it.
class PopUpView : public BView {
public:
    PopUpView(BPopUpMenu* menu, bool openAnyway, bool async)
        : BView(BRect(0, 0, 199, 99), "pop-up view", B_FOLLOW_ALL, B_WILL_DRAW), fMenu(menu),
          fOpenAnyway(openAnyway), fAsync(async)
    {
    }

    // Opening the menu 20 px below the pointer keeps a release at the pressed point off the menu.
    // Without fAsync, Go holds the window's thread in here until the menu closes. With it, Go
    // returns at once and has no item to give.
    void MouseDown(BPoint where) override
    {
        chosen = fMenu->Go(ConvertToScreen(where) + BPoint(0, 20), true, fOpenAnyway, fAsync);
        // Set after chosen, so a test that sees true also sees the final item.
        returned = true;
    }

    // The bytes are appended by their count, as one key can give several bytes of UTF-8.
    void KeyDown(const char* bytes, int32 numBytes) override { typed.append(bytes, size_t(numBytes)); }

    // Atomic because the tests read both without locking the window.
    std::atomic<BMenuItem*> chosen{nullptr};
    std::atomic<bool> returned{false};
    // Read with the window locked.
    std::string typed;

private:
    BPopUpMenu* fMenu;
    bool fOpenAnyway;
    bool fAsync;
};

} // namespace

TEST(Menus, GoOpenAnywayDecidesWhetherAReleaseClosesAndTheOwnersKeysChoose)
{
    for (bool async : {false, true}) {
        for (bool openAnyway : {false, true}) {
            SCOPED_TRACE(std::string(async ? "async" : "sync") + (openAnyway ? ", open anyway" : ""));
            Inbox inbox;
            test::ContextMenu menu(inbox);
            auto* window = new BWindow(BRect(100, 100, 299, 199), "Owner", B_TITLED_WINDOW, 0);
            auto* view = new PopUpView(&menu, openAnyway, async);
            window->AddChild(view);
            ShownWindow shown(window);

            mouse_down(window, BPoint(30, 30));
            ASSERT_NE(find_window("context", 5000000), nullptr);
            ASSERT_EQ(wait_for_idle(), B_OK);
            // Released where it was pressed, on the window and not on the menu.
            mouse_up(window, BPoint(30, 30));
            ASSERT_EQ(wait_for_idle(), B_OK);
            // The release outside closes the menu unless it was asked to stay open anyway.
            EXPECT_EQ(find_window("context") != nullptr, openAnyway);

            if (openAnyway) {
                // The keys go to the owner's window, not to the menu's, and must still move in the
                // menu: two Downs reach the second item.
                press_key(window, B_DOWN_ARROW);
                press_key(window, B_DOWN_ARROW);
                press_key(window, B_ENTER);
                ASSERT_EQ(wait_for_idle(), B_OK);
                EXPECT_EQ(find_window("context"), nullptr);
            }
            EXPECT_EQ(inbox.Commands(), openAnyway ? std::vector<uint32>{'two'} : std::vector<uint32>{});
            EXPECT_TRUE(view->returned.load());
            // Only a waiting Go on a menu that stayed open can return the item. An async Go
            // returned before the choice was made, and a menu closed by the release had no choice.
            EXPECT_EQ(view->chosen.load(), async || !openAnyway ? nullptr : menu.ItemAt(1));

            // The window has its own keys again.
            press_key(window, B_DOWN_ARROW);
            ASSERT_EQ(wait_for_idle(), B_OK);
            EXPECT_EQ(find_window("context"), nullptr);
        }
    }
}

TEST(Menus, KeysTypedAsAPopUpClosesReachItsWindowInTheOrderTyped)
{
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        Inbox inbox;
        test::ContextMenu menu(inbox);
        auto* window = new BWindow(BRect(100, 100, 299, 199), "Owner", B_TITLED_WINDOW, 0);
        auto* view = new PopUpView(&menu, true, async);
        window->AddChild(view);
        window->Lock();
        // Keys go to the view that has the focus, so without this typed would stay empty.
        view->MakeFocus();
        window->Unlock();
        ShownWindow shown(window);

        click(window, BPoint(30, 30));
        ASSERT_NE(find_window("context", 5000000), nullptr);
        ASSERT_EQ(wait_for_idle(), B_OK);
        // Enter chooses and closes the menu; what follows at once is the window's.
        press_key(window, B_DOWN_ARROW);
        press_key(window, B_ENTER);
        type_text(window, "xyz");
        ASSERT_EQ(wait_for_idle(), B_OK);
        EXPECT_EQ(find_window("context"), nullptr);
        EXPECT_EQ(inbox.Commands(), std::vector<uint32>{'one'});
        window->Lock();
        EXPECT_EQ(view->typed, "xyz");
        window->Unlock();
    }
}

namespace {

// Where a menu is open from, in the window "Owner": its menu bar, or a view
// that pops a menu up, waiting for the choice or not.
enum class OpenFrom { Bar, PopUp, WaitingPopUp };

} // namespace

TEST(Menus, APressOutsideTheMenuInAnyWindowClosesItAndIsNoClickThere)
{
    for (OpenFrom from : {OpenFrom::Bar, OpenFrom::PopUp, OpenFrom::WaitingPopUp}) {
        for (bool inOwner : {false, true}) {
            SCOPED_TRACE(std::to_string(int(from)) + (inOwner ? ", in the owner" : ", in another"));
            Inbox inbox;
            BPopUpMenu menu("context", false, false);
            menu.AddItem(new BMenuItem("one", new BMessage('one')));
            menu.SetTargetForItems(inbox.Looper());
            auto* owner = new BWindow(BRect(100, 100, 499, 199), "Owner", B_TITLED_WINDOW, 0);
            PopUpView* view = nullptr;
            if (from == OpenFrom::Bar) {
                auto* bar = new BMenuBar(BRect(0, 0, 199, 20), "MenuBar");
                auto* file = new BMenu("File");
                file->AddItem(new BMenuItem("New", new BMessage('_new')));
                file->SetTargetForItems(inbox.Looper());
                bar->AddItem(file);
                owner->AddChild(bar);
            } else {
                // The last argument is true for PopUp, where Go returns at once, and false for
                // WaitingPopUp, where the view waits inside Go.
                view = new PopUpView(&menu, true, from == OpenFrom::PopUp);
                owner->AddChild(view);
            }
            // Starts at x = 600, clear of the owner, which ends at 499.
            auto* other = new BWindow(BRect(600, 100, 799, 199), "Other", B_TITLED_WINDOW, 0);
            BWindow* target = inOwner ? owner : other;
            // In the owner this view takes the right half, beside the menu bar or the pop-up view.
            // The other window is only 200 px wide, so there it moves to the origin.
            auto* pressed = new test::RecordingView(BRect(200, 0, 399, 99), "pressed");
            if (!inOwner)
                pressed->MoveTo(0, 0);
            target->AddChild(pressed);
            ShownWindow shownOwner(owner);
            ShownWindow shownOther(other);
            if (from == OpenFrom::Bar)
                ASSERT_EQ(choose_menu_item(owner, "File"), B_OK);
            else
                click(owner, BPoint(30, 30));
            const char* open = from == OpenFrom::Bar ? "File" : "context";
            ASSERT_NE(find_window(open, 5000000), nullptr);
            ASSERT_EQ(wait_for_idle(), B_OK);

            BPoint onView = pressed->Frame().LeftTop() + BPoint(50, 50);
            click(target, onView);
            ASSERT_EQ(wait_for_idle(), B_OK);
            EXPECT_EQ(find_window(open), nullptr);
            // A menu left open would keep the owner waiting past the test.
            if (find_window(open) != nullptr)
                press_key(owner, B_ESCAPE);
            // Keeps only presses and releases, so that other entries in the log do not matter. It
            // waits before locking, so that clicks just sent are in the log.
            auto clicks = [&] {
                EXPECT_EQ(wait_for_idle(), B_OK);
                target->Lock();
                std::vector<std::string> seen;
                for (const std::string& entry : pressed->log)
                    if (entry.starts_with("MouseDown") || entry.starts_with("MouseUp"))
                        seen.push_back(entry);
                target->Unlock();
                return seen;
            };
            // Neither the press that closed the menu nor its release may reach the view.
            EXPECT_EQ(clicks(), std::vector<std::string>{});
            if (from == OpenFrom::WaitingPopUp) {
                // The window's thread must be out of Go again, with no item chosen.
                EXPECT_TRUE(view->returned.load());
                EXPECT_EQ(view->chosen.load(), nullptr);
            }

            // The next press is the window's own again.
            click(target, onView);
            // The log is never emptied, so two entries also prove that the first click left no
            // trace. The points are in the view's own coordinates.
            EXPECT_EQ(clicks(), (std::vector<std::string>{"MouseDown 50,50", "MouseUp 50,50"}));
            EXPECT_EQ(inbox.Commands(), std::vector<uint32>{});
        }
    }
}

namespace {

// A window that asks a question when its sub-menu item is chosen, and that a
// timer keeps busy, as an editor polling a player is.
class AskingWindow : public BWindow {
public:
    AskingWindow() : BWindow(BRect(100, 100, 399, 299), "Asking", B_TITLED_WINDOW, 0)
    {
        auto* bar = new BMenuBar(BRect(0, 0, 299, 20), "MenuBar");
        auto* file = new BMenu("File");
        auto* history = new BMenu("Open");
        // No target is set for these items, so their messages come to the window itself and end up
        // in MessageReceived.
        history->AddItem(new BMenuItem("Delete All", new BMessage('_dam')));
        file->AddItem(new BMenuItem(history, new BMessage('_opn')));
        bar->AddItem(file);
        AddChild(bar);
    }

    void MessageReceived(BMessage* message) override
    {
        // Go without an invoker blocks the window's thread until a button is pressed, and gives
        // that button's index: 0 for No, 1 for Delete. The alert deletes itself afterwards.
        if (message->what == '_dam')
            answer = (new BAlert("Title", "Delete all?", "No", "Delete"))->Go();
        else if (message->what != 'tick')
            BWindow::MessageReceived(message);
    }

    // -1 means no answer yet. The window's thread writes it and the test's thread reads it.
    std::atomic<int32> answer{-1};
};

} // namespace

TEST(Menus, ChoosingAnItemThatAsksReturnsWithTheAlertWaiting)
{
    auto* window = new AskingWindow;
    ShownWindow shown(window);
    // A tick every 25,000 microseconds, or 25 ms. Declared after the ShownWindow, so the ticks
    // stop before the window goes away.
    BMessageRunner ticks(BMessenger(window), BMessage('tick'), 25000);
    // Has to return although the window's thread is then held by the alert and ticks go on
    // arriving. Waiting for that thread to finish would never end, as the alert is answered only
    // two lines further on.
    ASSERT_EQ(choose_menu_item(window, "File/Open/Delete All"), B_OK);
    ASSERT_NE(find_alert(0), nullptr);
    ASSERT_EQ(answer_alert("Delete"), B_OK);
    ASSERT_EQ(wait_for_idle(), B_OK);
    // Delete is the second button, so its index is 1.
    EXPECT_EQ(window->answer, 1);
}
