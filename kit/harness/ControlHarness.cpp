/*
 * Finds views, menu items and alert buttons by their text and works them with injected clicks and
 * keys. Each action looks up its target under the window's lock, turns the target's centre into
 * window coordinates, releases the lock and only then sends the input, since the looper needs that
 * lock to handle it. Menu choices wait for idle between steps, so that a menu's window exists
 * before a point in it is worked out. Choices that may put up an alert end in wait_for_choice, and
 * the alert is then answered through answer_alert.
 */
#include <harness/ControlHarness.h>

#include <cstring>
#include <string>
#include <vector>
#include <interface/Alert.h>
#include <interface/Box.h>
#include <interface/Button.h>
#include <interface/Control.h>
#include <interface/MenuBar.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/MenuWindow.h>
#include <interface/StringView.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

namespace kit::harness {

namespace {

// The order of the casts does not matter to callers; a view of another kind gives null, which
// find_by_label passes over while still searching its children.
const char* label_of(BView* view)
{
    if (auto* control = dynamic_cast<BControl*>(view))
        return control->Label();
    if (auto* field = dynamic_cast<BMenuField*>(view))
        return field->Label();
    if (auto* box = dynamic_cast<BBox*>(view))
        return box->Label();
    if (auto* text = dynamic_cast<BStringView*>(view))
        return text->Text();
    return nullptr;
}

BView* find_by_label(BView* root, const char* label)
{
    std::vector<BView*> pending{root};
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        const char* own = label_of(view);
        if (own != nullptr && std::strcmp(own, label) == 0)
            return view;
        // Children are pushed last to first, so the first child is popped next and the search runs
        // depth first in child order. This makes the match the first one in the view tree.
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
    return nullptr;
}

// "File/Save" gives "File" and "Save". The last part is added even when it is empty, so the result
// has at least one element and labels[0] exists for an empty path too.
std::vector<std::string> split_path(const char* path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = path; *c != '\0'; c++) {
        if (*c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += *c;
        }
    }
    parts.push_back(part);
    return parts;
}

BPoint centre(BRect rect)
{
    return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The item's centre on the screen, in the open menu window that shows it.
bool item_point(BMenuItem* item, MenuWindow* menuWindow, BPoint* screen)
{
    if (menuWindow == nullptr)
        return false;
    *screen = centre(item->Frame()) + menuWindow->Frame().LeftTop();
    return true;
}

// Waits until the chosen item has been handled: until everything is idle, or
// until the item has put up an alert. A looper that waits in an alert holds its
// input queued, and a window with a timer then never becomes idle before the
// alert is answered.
status_t wait_for_choice(BAlert* alertBefore)
{
    constexpr bigtime_t kTimeout = 5000000, kSlice = 10000;
    for (bigtime_t waited = 0; waited < kTimeout; waited += kSlice) {
        // Short slices let the loop look for a new alert between waits; one long wait would run to
        // its end while an alert holds the looper. 5000000 in slices of 10000 makes at most 500
        // rounds.
        if (wait_for_idle(kSlice) == B_OK)
            return B_OK;
        BAlert* alert = kit::last_waiting_alert();
        if (alert != nullptr && alert != alertBefore)
            return B_OK;
    }
    return B_TIMED_OUT;
}

} // namespace

BView* find_view(BWindow* window, const char* nameOrLabel)
{
    if (window == nullptr || nameOrLabel == nullptr || !window->Lock())
        return nullptr;
    // A name anywhere in the window wins over a label; the labels are searched only when no view
    // has the name.
    BView* found = window->FindView(nameOrLabel);
    for (int32 i = 0; found == nullptr && i < window->CountChildren(); i++)
        found = find_by_label(window->ChildAt(i), nameOrLabel);
    window->Unlock();
    return found;
}

status_t click_view(BWindow* window, const char* nameOrLabel)
{
    BView* view = find_view(window, nameOrLabel);
    if (view == nullptr || !window->Lock())
        return B_NAME_NOT_FOUND;
    // Injected points are relative to the window. A centre at (150, 90) on the screen, in a window
    // at (100, 50), becomes (50, 40).
    BPoint where = view->ConvertToScreen(centre(view->Bounds())) - window->Frame().LeftTop();
    window->Unlock();
    click(window, where);
    return wait_for_idle();
}

status_t choose_in_menu_field(BWindow* window, const char* field, const char* label)
{
    auto* menuField = dynamic_cast<BMenuField*>(find_view(window, field));
    if (menuField == nullptr || label == nullptr || !window->Lock())
        return B_NAME_NOT_FOUND;
    BMenuBar* bar = menuField->MenuBar();
    BMenu* menu = menuField->Menu();
    // The item is looked up before the click, so a wrong label fails without opening the menu.
    BMenuItem* item = menu != nullptr ? menu->FindItem(label) : nullptr;
    BPoint face = bar->ConvertToScreen(centre(bar->Bounds())) - window->Frame().LeftTop();
    window->Unlock();
    if (item == nullptr)
        return B_NAME_NOT_FOUND;
    click(window, face);
    // The menu's window is there only after the click has been handled; asking the tracker for it
    // earlier could give null.
    if (wait_for_idle() != B_OK)
        return B_TIMED_OUT;
    window->Lock();
    MenuWindow* menuWindow = bar->Tracker()->WindowOf(menu);
    BPoint screen;
    bool shown = item_point(item, menuWindow, &screen);
    window->Unlock();
    if (!shown) {
        // Closes what the click may have opened, so that a failed choice does not leave a menu in
        // the way of the next step.
        press_key(window, B_ESCAPE);
        return B_NAME_NOT_FOUND;
    }
    // Read before the click, so that an alert already waiting is not taken for one that this item
    // put up.
    BAlert* alertBefore = kit::last_waiting_alert();
    click(menuWindow, screen - menuWindow->Frame().LeftTop());
    return wait_for_choice(alertBefore);
}

// Walks from the bar's selected title down through the selected item of each open menu. For depth
// 1, level 0 is the title's menu and its selected item leads to the sub-menu at level 1. A level
// without a window ends the walk with null.
BWindow* open_menu_window(BWindow* window, int32 depth)
{
    if (window == nullptr || !window->Lock())
        return nullptr;
    BWindow* found = nullptr;
    BMenuBar* bar = window->KeyMenuBar();
    if (bar != nullptr && bar->Tracker()->IsOpen()) {
        BMenu* menu = bar->SubmenuAt(bar->SelectedIndex());
        for (int32 level = 0; menu != nullptr; level++) {
            MenuWindow* shown = bar->Tracker()->WindowOf(menu);
            if (shown == nullptr)
                break;
            if (level == depth) {
                found = shown;
                break;
            }
            // The menu window has a lock of its own, taken here just to read its selection while
            // the main window stays locked.
            shown->Lock();
            int32 selected = shown->Selected();
            shown->Unlock();
            menu = menu->SubmenuAt(selected);
        }
    }
    window->Unlock();
    return found;
}

status_t choose_menu_item(BWindow* window, const char* path)
{
    std::vector<std::string> labels = split_path(path);
    if (window == nullptr || !window->Lock())
        return B_BAD_VALUE;
    BMenuBar* bar = window->KeyMenuBar();
    BMenuItem* title = nullptr;
    for (int32 i = 0; bar != nullptr && i < bar->CountItems(); i++) {
        if (labels[0] == bar->ItemAt(i)->Label())
            title = bar->ItemAt(i);
    }
    if (title == nullptr) {
        window->Unlock();
        return B_NAME_NOT_FOUND;
    }
    BPoint where = bar->ConvertToScreen(centre(title->Frame())) - window->Frame().LeftTop();
    BMenu* menu = title->Submenu();
    window->Unlock();
    click(window, where);
    if (wait_for_idle() != B_OK)
        return B_TIMED_OUT;

    // Starts at 1 because labels[0] was the title already clicked. A path of the title alone skips
    // the loop and leaves its menu open with B_OK.
    for (size_t depth = 1; depth < labels.size(); depth++) {
        window->Lock();
        BMenuItem* item = nullptr;
        for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++) {
            if (labels[depth] == menu->ItemAt(i)->Label())
                item = menu->ItemAt(i);
        }
        BPoint screen;
        bool shown = item != nullptr
            && item_point(item, bar->Tracker()->WindowOf(menu), &screen);
        MenuWindow* menuWindow = shown ? bar->Tracker()->WindowOf(menu) : nullptr;
        window->Unlock();
        if (!shown) {
            press_key(window, B_ESCAPE);
            // Sub-menus may still be open after the first Escape, so the key is repeated until no
            // menu window is found or the wait for idle fails.
            while (open_menu_window(window) != nullptr && wait_for_idle() == B_OK)
                press_key(window, B_ESCAPE);
            return B_NAME_NOT_FOUND;
        }
        BPoint local = screen - menuWindow->Frame().LeftTop();
        // An item with more path below it is only pointed at, which opens its sub-menu. The wait
        // gives that sub-menu a window before the next round asks for it.
        if (depth + 1 < labels.size()) {
            mouse_move(menuWindow, local);
            menu = item->Submenu();
            if (wait_for_idle() != B_OK)
                return B_TIMED_OUT;
            continue;
        }
        BAlert* alertBefore = kit::last_waiting_alert();
        click(menuWindow, local);
        return wait_for_choice(alertBefore);
    }
    return B_OK;
}

BAlert* find_alert(bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        // The alert is looked for before the deadline is checked, so a timeout of 0 still gets one
        // look.
        if (BAlert* last = kit::last_waiting_alert())
            return last;
        if (system_time() >= deadline)
            return nullptr;
        snooze(5000);
    }
}

status_t answer_alert(int32 key, bigtime_t timeout)
{
    BAlert* alert = find_alert(timeout);
    if (alert == nullptr)
        return B_NAME_NOT_FOUND;
    // Returns without waiting for the key to be handled; a caller that depends on the outcome
    // calls wait_for_idle itself.
    press_key(alert, key);
    return B_OK;
}

status_t answer_alert(const char* buttonLabel, bigtime_t timeout)
{
    BAlert* alert = find_alert(timeout);
    if (alert == nullptr)
        return B_NAME_NOT_FOUND;
    BPoint where;
    bool found = false;
    // When the lock cannot be had, found stays false and the result is the same as for a missing
    // button.
    if (alert->Lock()) {
        for (int32 i = 0; i < alert->CountButtons(); i++) {
            BButton* button = alert->ButtonAt(i);
            if (std::strcmp(button->Label(), buttonLabel) == 0) {
                where = button->ConvertToScreen(centre(button->Bounds())) - alert->Frame().LeftTop();
                found = true;
            }
        }
        alert->Unlock();
    }
    if (!found)
        return B_NAME_NOT_FOUND;
    click(alert, where);
    return B_OK;
}

} // namespace kit::harness
