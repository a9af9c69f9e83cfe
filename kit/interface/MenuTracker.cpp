/*
 * Runs the open menus as a stack of levels with the deepest at the back. Reports from the menu
 * windows arrive as messages and the owner window's input as direct calls; Pointer() and KeyDown()
 * turn them into selections, opened sub-menus or a choice. A choice goes through Close(), which
 * takes the windows down before the item is invoked. The levels belong to the tracker's looper,
 * while the list of open trackers is shared between threads and has its own lock.
 */
#include <interface/MenuTracker.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>
#include <interface/MenuWindow.h>
#include <interface/Screen.h>
#include <interface/Window.h>
#include "support/private/NeverDestroyed.h"

namespace kit {

namespace {

// A press that moves less than this before it is released counts as a click.
constexpr float kDragSlop = 3;

// What a window sends the open menus when it is pressed elsewhere.
constexpr uint32 kPressElsewhere = 'mnpe';

// The trackers whose menus are open now, in any of the program's loopers.
struct OpenTrackers {
    // The pointer serves to find an entry again; other threads reach the tracker through the
    // messenger.
    struct Entry {
        const MenuTracker* tracker;
        BMessenger messenger;
    };
    std::mutex lock;
    std::vector<Entry> entries;
};

OpenTrackers& open_trackers()
{
    static NeverDestroyed<OpenTrackers> trackers;
    return *trackers;
}

// Accepts null, so the result of an item lookup can be passed in unchecked.
bool selectable(const BMenuItem* item)
{
    return item != nullptr && !item->IsSeparator() && item->IsEnabled();
}

// "Save" gives 's'. An empty label or one that starts with a non-ASCII byte gives 0, which
// ChooseByLetter() refuses to match.
uint32 first_letter(const char* label)
{
    uint8 first = uint8(label[0]);
    return first < 128 ? uint32(std::tolower(first)) : 0;
}

} // namespace

MenuTracker::MenuTracker(BMenu* bar) : BHandler("menu tracker"), fBar(bar) {}

MenuTracker::~MenuTracker()
{
    // Cleared first, so that closing from the destructor does not call back into the owner.
    onClosed = nullptr;
    Close(nullptr);
}

void MenuTracker::OpenFromBar(int32 index, bool byKeyboard, bool pointerHeld, BPoint screenWhere)
{
    if (fBar == nullptr || fBar->SubmenuAt(index) == nullptr || !fBar->ItemAt(index)->IsEnabled())
        return;
    // Done for the first menu, not when moving between titles. MenusBeginning() comes before
    // OpenLevel() lays out the menu and takes its rows, so changes made in that hook are shown.
    if (!IsOpen()) {
        fBar->Window()->MenusBeginning();
        fBar->Window()->SetMenuTracker(this);
        SetListedAsOpen(true);
    }
    // Sticky menus stay open after a release that chooses nothing. With the button held, the
    // coming release decides whether this was a click or a drag.
    fSticky = !pointerHeld;
    fDragged = false;
    fPressedAt = screenWhere;
    SwitchBarTitle(index, byKeyboard);
}

void MenuTracker::SwitchBarTitle(int32 index, bool byKeyboard)
{
    // Drops the levels without going through Close(), so the window keeps this tracker and gets no
    // MenusEnded() between two titles.
    CloseLevelsAbove(0);
    fBar->SetSelectedIndex(index);
    BMenu* menu = fBar->SubmenuAt(index);
    if (menu == nullptr)
        return;
    BRect title = fBar->ItemAt(index)->Frame();
    BPoint leftTop = fBar->ConvertToScreen(BPoint(title.left, fBar->Bounds().bottom + 1));
    OpenLevel(menu, leftTop, byKeyboard);
}

void MenuTracker::OpenPopUp(BMenu* menu, BPoint screenWhere, bool openAnyway)
{
    // Ends this tracker's earlier menus and then those of another tracker on the same window,
    // because a window has one tracker at a time. On a looper that is not a window this
    // registration is skipped.
    Close(nullptr);
    if (auto* owner = dynamic_cast<BWindow*>(Looper())) {
        if (owner->MenuTracker() != nullptr)
            owner->MenuTracker()->Close(nullptr);
        owner->SetMenuTracker(this);
    }
    SetListedAsOpen(true);
    fSticky = openAnyway;
    fDragged = false;
    fPressedAt = screenWhere;
    OpenLevel(menu, screenWhere, false);
}

void MenuTracker::OpenLevel(BMenu* menu, BPoint screenLeftTop, bool selectFirst)
{
    BRect size = menu->LayOutItems();
    BRect frame(screenLeftTop.x, screenLeftTop.y, screenLeftTop.x + size.Width(),
        screenLeftTop.y + size.Height());
    // A menu that would leave the screen moves back onto it.
    BRect screen = BScreen().Frame();
    // With a screen ending at 1023, a frame from 900 to 1100 moves by -77 and ends at the edge.
    // For a menu wider than the screen the larger, left-edge offset wins, so its start stays
    // visible and its end is cut off.
    if (frame.right > screen.right)
        frame.OffsetBy(std::max(screen.left - frame.left, screen.right - frame.right), 0);
    if (frame.bottom > screen.bottom)
        frame.OffsetBy(0, std::max(screen.top - frame.top, screen.bottom - frame.bottom));
    // The window runs in its own thread, so it gets a snapshot of the rows and a messenger instead
    // of the menu itself.
    auto* window = new MenuWindow(frame, menu->Name(), menu->Snapshot(), BMessenger(this));
    menu->SetTracker(this);
    fLevels.push_back(Level{menu, window, frame, -1});
    window->Show();
    if (selectFirst)
        MoveInLevel(1);
}

void MenuTracker::CloseLevelsAbove(size_t keep)
{
    while (fLevels.size() > keep) {
        // Copied because pop_back() destroys the element. The level leaves the stack before its
        // window quits, and Quit() needs the window locked.
        Level level = fLevels.back();
        fLevels.pop_back();
        level.menu->SetTracker(nullptr);
        if (level.window->Lock())
            level.window->Quit();
    }
}

void MenuTracker::Close(BMenuItem* chosen)
{
    // Hooks and setters called below may lead back here; the nested call must not end the same
    // session twice.
    if (fClosing)
        return;
    fClosing = true;
    // Read before the levels go, since IsOpen() is false afterwards.
    bool wasOpen = IsOpen();
    SetListedAsOpen(false);
    CloseLevelsAbove(0);
    // The window whose input the menus took: a bar's, or the one a pop-up is
    // tracked on.
    auto* owner = dynamic_cast<BWindow*>(Looper());
    if (fBar != nullptr)
        fBar->SetSelectedIndex(-1);
    // Another tracker may have taken over the window, and its registration must stay. MenusEnded()
    // is sent for bars, matching MenusBeginning() in OpenFromBar(); pop-ups send neither.
    if (owner != nullptr && owner->MenuTracker() == this) {
        owner->SetMenuTracker(nullptr);
        if (wasOpen && fBar != nullptr)
            owner->MenusEnded();
    }
    // Reset before Finish(), so that the invoked item or onClosed can open and close menus again.
    fClosing = false;
    if (wasOpen || chosen != nullptr)
        Finish(chosen);
}

void MenuTracker::Finish(BMenuItem* chosen)
{
    if (chosen != nullptr) {
        BMenu* menu = chosen->Menu();
        // Marked before the message goes out, so the receiver finds the new choice in place.
        if (menu != nullptr && menu->IsRadioMode())
            chosen->SetMarked(true);
        if (deliverMessages)
            chosen->Invoke();
    }
    if (onClosed)
        onClosed(chosen);
}

void MenuTracker::Select(size_t level, int32 index, bool openSubmenu)
{
    if (level >= fLevels.size())
        return;
    // Sub-menus of the previous selection go first, which makes this level the deepest one.
    CloseLevelsAbove(level + 1);
    Level& at = fLevels[level];
    if (at.selected != index) {
        at.selected = index;
        if (at.window->Lock()) {
            at.window->SetSelected(index);
            at.window->Unlock();
        }
    }
    BMenuItem* item = at.menu->ItemAt(index);
    if (!openSubmenu || !selectable(item) || item->Submenu() == nullptr)
        return;
    BRect itemFrame = item->Frame();
    // The sub-menu opens just right of its parent: a parent with right edge 200 and top 50 and an
    // item at 20 give (201, 69). OpenLevel() appends to fLevels and may move its elements, so `at`
    // must not be used after this call.
    OpenLevel(item->Submenu(), BPoint(at.frame.right + 1, at.frame.top + itemFrame.top - 1),
        false);
}

void MenuTracker::MoveInLevel(int32 step)
{
    if (fLevels.empty())
        return;
    Level& level = fLevels.back();
    int32 count = level.menu->CountItems();
    int32 index = level.selected;
    for (int32 tries = 0; tries < count; tries++) {
        // Wraps at both ends: with four items, Up from 0 gives (0 - 1 + 4) % 4 = 3. With nothing
        // selected, Down starts at the first item and Up at the last. The loop is bounded by the
        // item count, so a menu with no selectable item ends it.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (selectable(level.menu->ItemAt(index))) {
            Select(fLevels.size() - 1, index, false);
            return;
        }
    }
}

void MenuTracker::Activate(BMenuItem* item, bool byKeyboard)
{
    if (!selectable(item))
        return;
    // By keyboard the sub-menu opens with its first selectable item lit. A pointer release on an
    // item without its own message does nothing more, as moving onto it has already opened the
    // sub-menu. An item that has both is chosen by the pointer.
    if (item->Submenu() != nullptr && (byKeyboard || item->Message() == nullptr)) {
        if (byKeyboard) {
            Select(fLevels.size() - 1, item->Menu()->IndexOf(item), true);
            MoveInLevel(1);
        }
        return;
    }
    Close(item);
}

bool MenuTracker::ChooseByLetter(uint32 letter)
{
    if (fLevels.empty() || letter == 0)
        return false;
    BMenu* menu = fLevels.back().menu;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        // The first match wins even if later items share the letter; a match with a sub-menu opens
        // it instead of closing the menus.
        if (selectable(item) && first_letter(item->Label()) == letter) {
            Select(fLevels.size() - 1, i, false);
            Activate(item, true);
            return true;
        }
    }
    return false;
}

bool MenuTracker::KeyDown(BMessage* message)
{
    if (!IsOpen())
        return false;
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    int32 rawChar = 0;
    message->FindInt32("raw_char", &rawChar);
    Level& deepest = fLevels.back();
    BMenuItem* selected = deepest.menu->ItemAt(deepest.selected);
    // Keys that produce several bytes, such as non-ASCII characters, become 0 and fall to the
    // default case.
    switch (bytes[0] != '\0' && bytes[1] == '\0' ? bytes[0] : 0) {
    case B_ESCAPE:
        if (fLevels.size() > 1)
            CloseLevelsAbove(fLevels.size() - 1);
        else
            Close(nullptr);
        return true;
    case B_UP_ARROW:
        MoveInLevel(-1);
        return true;
    case B_DOWN_ARROW:
        MoveInLevel(1);
        return true;
    case B_RIGHT_ARROW:
        // Right enters a sub-menu if the selected item has one, else moves to the next title. Left
        // first backs out of a sub-menu; from title 0 of three it goes to (0 + 3 - 1) % 3 = 2.
        if (selectable(selected) && selected->Submenu() != nullptr)
            Activate(selected, true);
        else if (fBar != nullptr && fBar->CountItems() > 0)
            SwitchBarTitle((fBar->SelectedIndex() + 1) % fBar->CountItems(), true);
        return true;
    case B_LEFT_ARROW:
        if (fLevels.size() > 1)
            CloseLevelsAbove(fLevels.size() - 1);
        else if (fBar != nullptr && fBar->CountItems() > 0)
            SwitchBarTitle((fBar->SelectedIndex() + fBar->CountItems() - 1) % fBar->CountItems(),
                true);
        return true;
    case B_ENTER:
    case B_SPACE:
        // An item with both a sub-menu and a message is chosen here; Right still opens its
        // sub-menu.
        if (selected != nullptr && selected->Submenu() != nullptr && selected->Message() != nullptr)
            Close(selected);
        else
            Activate(selected, true);
        return true;
    default:
        break;
    }
    int32 held = 0;
    message->FindInt32("modifiers", &held);
    // Letters held with Command or Option do not choose. The key is still reported as taken, as is
    // each key while menus are open.
    if ((held & (B_COMMAND_KEY | B_OPTION_KEY)) == 0 && rawChar > 0 && rawChar < 128)
        ChooseByLetter(uint32(std::tolower(rawChar)));
    return true;
}

int32 MenuTracker::LevelAt(BPoint screen) const
{
    // Searched from the deepest level, because a sub-menu moved back onto the screen can cover its
    // parent.
    for (int32 i = int32(fLevels.size()) - 1; i >= 0; i--) {
        if (fLevels[size_t(i)].frame.Contains(screen))
            return i;
    }
    return -1;
}

int32 MenuTracker::BarTitleAt(BPoint screen) const
{
    if (fBar == nullptr || fBar->Window() == nullptr)
        return -1;
    BPoint local = fBar->ConvertFromScreen(screen);
    if (!fBar->Bounds().Contains(local))
        return -1;
    return fBar->ItemIndexAt(local);
}

void MenuTracker::Pointer(uint32 kind, BPoint screen, uint32 buttons)
{
    if (!IsOpen())
        return;
    int32 level = LevelAt(screen);
    int32 title = BarTitleAt(screen);
    if (kind == B_MOUSE_MOVED) {
        // Stays set once the pointer has gone too far. From a press at x = 10, 13 is still a click
        // and 14 is a drag.
        if (buttons != 0 && (std::fabs(screen.x - fPressedAt.x) > kDragSlop
                || std::fabs(screen.y - fPressedAt.y) > kDragSlop))
            fDragged = true;
        if (level >= 0) {
            Level& at = fLevels[size_t(level)];
            BPoint local(screen.x - at.frame.left, screen.y - at.frame.top);
            int32 index = at.menu->ItemIndexAt(local);
            // The second condition covers a return to the parent's selected item while a deeper
            // level is open.
            if (index != at.selected || size_t(level) + 1 != fLevels.size())
                Select(size_t(level), index, true);
        } else if (title >= 0 && title != fBar->SelectedIndex()) {
            SwitchBarTitle(title, false);
        }
        return;
    }
    if (kind == B_MOUSE_DOWN) {
        fPressedAt = screen;
        fDragged = false;
        // A press inside a menu chooses nothing yet; the release does.
        if (level >= 0)
            return;
        // Another title switches menus and starts a new press-drag. A press on the title already
        // open goes on to Close(), so a second click shuts the menu.
        if (title >= 0 && title != fBar->SelectedIndex()) {
            SwitchBarTitle(title, false);
            fSticky = false;
            return;
        }
        Close(nullptr);
        return;
    }
    // A release. A pop-up that is not sticky closes on one that chooses nothing.
    bool popUpCloses = fBar == nullptr && !fSticky;
    if (level >= 0) {
        Level& at = fLevels[size_t(level)];
        BPoint local(screen.x - at.frame.left, screen.y - at.frame.top);
        BMenuItem* item = at.menu->ItemAt(at.menu->ItemIndexAt(local));
        if (popUpCloses && !selectable(item))
            Close(nullptr);
        else
            Activate(item, false);
        return;
    }
    // In a bar, a release outside the menus and titles closes if it ends a drag. After a plain
    // click the menus become sticky and wait for a second click.
    if (popUpCloses || (title < 0 && !fSticky && fDragged)) {
        Close(nullptr);
        return;
    }
    fSticky = true;
}

bool MenuTracker::PointerInOwner(BMessage* message, BWindow* owner)
{
    if (!IsOpen())
        return false;
    BPoint where;
    int32 buttons = 0;
    message->FindPoint("where", &where);
    message->FindInt32("buttons", &buttons);
    if (message->what != B_MOUSE_DOWN && message->what != B_MOUSE_UP
        && message->what != B_MOUSE_MOVED)
        return true;
    // Window coordinates become screen coordinates, in which the levels keep their frames: (30,
    // 40) in a window at (100, 200) is (130, 240).
    Pointer(message->what, where + owner->Frame().LeftTop(), uint32(buttons));
    return true;
}

void MenuTracker::SetListedAsOpen(bool open)
{
    OpenTrackers& trackers = open_trackers();
    std::lock_guard<std::mutex> lock(trackers.lock);
    // Looked up by address, so listing twice or removing an unlisted tracker changes nothing.
    auto listed = std::find_if(trackers.entries.begin(), trackers.entries.end(),
        [this](const OpenTrackers::Entry& entry) { return entry.tracker == this; });
    if (open && listed == trackers.entries.end())
        trackers.entries.push_back({this, BMessenger(this)});
    else if (!open && listed != trackers.entries.end())
        trackers.entries.erase(listed);
}

bool MenuTracker::CloseAllForPressElsewhere()
{
    // The messengers are copied so that nothing is sent under the lock, which each tracker needs
    // in SetListedAsOpen() when it closes. The zero timeout keeps a full queue from holding up the
    // caller.
    std::vector<BMessenger> open;
    {
        OpenTrackers& trackers = open_trackers();
        std::lock_guard<std::mutex> lock(trackers.lock);
        for (const OpenTrackers::Entry& entry : trackers.entries)
            open.push_back(entry.messenger);
    }
    BMessage press(kPressElsewhere);
    for (const BMessenger& tracker : open)
        tracker.SendMessage(&press, static_cast<BHandler*>(nullptr), 0);
    return !open.empty();
}

void MenuTracker::MessageReceived(BMessage* message)
{
    if (message->what == kPressElsewhere) {
        Close(nullptr);
        return;
    }
    if (message->what != kMenuPointer) {
        BHandler::MessageReceived(message);
        return;
    }
    int32 kind = 0, buttons = 0;
    BPoint where;
    message->FindInt32("kind", &kind);
    message->FindPoint("where", &where);
    message->FindInt32("buttons", &buttons);
    Pointer(uint32(kind), where, uint32(buttons));
}

void MenuTracker::MenuChanged(BMenu*)
{
    // The windows show snapshots, which would no longer match the changed menu, so the menus close
    // instead of being updated.
    if (IsOpen())
        Close(nullptr);
}

void MenuTracker::MenuGoing(BMenu* menu)
{
    for (Level& level : fLevels) {
        if (level.menu == menu) {
            // Closing also clears the menu's tracker. The loop must end here because Close() has
            // emptied fLevels. A menu that is not open is detached below.
            Close(nullptr);
            return;
        }
    }
    menu->SetTracker(nullptr);
}

MenuWindow* MenuTracker::WindowOf(const BMenu* menu) const
{
    for (const Level& level : fLevels) {
        if (level.menu == menu)
            return level.window;
    }
    return nullptr;
}

} // namespace kit
