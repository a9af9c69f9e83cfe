/*
 * Keeps an ordered list of items, lays them out, paints them and passes on the news when one of
 * them changes. Additions and item changes go through ItemChanged and removals through Detach;
 * both drop the cached layout, tell an attached tracker and then call the virtual ItemsChanged,
 * where a bar resizes itself. Item frames and the menu's bounds are computed again by LayOutItems
 * only when next asked for, so drawing, hit testing, snapshots and size queries all start there.
 * Items point back to their menu and a menu to its superitem, which is how enabling, labels and
 * the owner window follow the chain of menus.
 */
#include <interface/Menu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <app/Message.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/MenuWindow.h>
#include <interface/SeparatorItem.h>
#include <interface/StylePainter.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace {

// The call runs while static objects are set up and files Instantiate under the class name that
// archives carry; the variable merely gives it a place to run.
const bool sRegistered = kit::register_archivable("BMenu", &BMenu::Instantiate) == B_OK;

constexpr float kRowPadding = 6;
constexpr float kSeparatorHeight = 7;
constexpr float kShortcutGap = 24;

} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_NONE, B_WILL_DRAW), fLayout(layout)
{
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

// The unnamed last parameter is resizeToFit. It has no effect at this level; BMenuBar keeps its
// own copy and acts on it.
BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
    bool)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW), fLayout(layout)
{
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::BMenu(BMessage* archive) : BView(archive), fLayout(B_ITEMS_IN_COLUMN)
{
    int32 layout = B_ITEMS_IN_COLUMN;
    // A value outside the known layouts is ignored, so the menu stays a column.
    if (archive->FindInt32("_layout", &layout) == B_OK && layout >= B_ITEMS_IN_ROW
        && layout <= B_ITEMS_IN_MATRIX)
        fLayout = menu_layout(layout);
    // The modes are read before the items because AddItem applies them. With radio mode on and two
    // marked items in the archive, adding the second unmarks the first, so the last marked one
    // wins.
    archive->FindBool("_radio", &fRadioMode);
    archive->FindBool("_from_marked", &fLabelFromMarked);
    bool disabled = false;
    if (archive->FindBool("_disable", &disabled) == B_OK)
        fEnabled = !disabled;
    BMessage item;
    for (int32 i = 0; archive->FindMessage("_items", i, &item) == B_OK; i++) {
        std::unique_ptr<BArchivable> object(instantiate_object(&item));
        auto* menuItem = dynamic_cast<BMenuItem*>(object.get());
        // An entry that can't be built, or isn't a menu item, marks the archive as damaged but
        // doesn't stop the loop. The unique_ptr deletes the stray object; a real item is released
        // from it first, as the menu then owns it.
        if (menuItem == nullptr) {
            MarkArchiveDamaged();
            continue;
        }
        object.release();
        AddItem(menuItem);
    }
}

BMenu::~BMenu()
{
    // The tracker must hear of this while the items still exist. Each item is then cut loose
    // before its deletion, so it no longer points to a menu that is being destroyed.
    if (fTracker != nullptr)
        fTracker->MenuGoing(this);
    for (BMenuItem* item : fItems) {
        item->SetMenu(nullptr);
        delete item;
    }
}

status_t BMenu::Archive(BMessage* into, bool deep) const
{
    status_t status = BView::Archive(into, deep);
    if (status == B_OK)
        status = into->AddInt32("_layout", fLayout);
    // The flags are written only when they differ from a new menu's state, and the enabled state
    // is stored inverted, so a missing "_disable" means enabled.
    if (status == B_OK && fRadioMode)
        status = into->AddBool("_radio", true);
    if (status == B_OK && fLabelFromMarked)
        status = into->AddBool("_from_marked", true);
    if (status == B_OK && !fEnabled)
        status = into->AddBool("_disable", true);
    // A shallow archive leaves the items out. The first failure ends the loop and is the status
    // returned, with the earlier items already in the message.
    for (size_t i = 0; deep && status == B_OK && i < fItems.size(); i++) {
        BMessage item;
        status = fItems[i]->Archive(&item, true);
        if (status == B_OK)
            status = into->AddMessage("_items", &item);
    }
    return status;
}

BArchivable* BMenu::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BMenu>(from, "BMenu");
}

bool BMenu::AddItem(BMenuItem* item)
{
    return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    // An item belongs to one menu at a time, so one that already has a menu is refused. An index
    // equal to the count appends. On false the menu has not taken the item and the caller still
    // owns it.
    if (item == nullptr || item->Menu() != nullptr || index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, item);
    item->SetMenu(this);
    // This has to follow the insertion and SetMenu: radio mode compares the new item with its
    // siblings, and the label update searches the list for the marked one.
    if (item->IsMarked())
        ItemMarked(item);
    ItemChanged(item);
    return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
    return AddItem(submenu, CountItems());
}

// Wraps the sub-menu in a new item. A sub-menu that already hangs from an item is refused, since
// it has room for one superitem.
bool BMenu::AddItem(BMenu* submenu, int32 index)
{
    if (submenu == nullptr || submenu->Superitem() != nullptr)
        return false;
    auto* item = new BMenuItem(submenu);
    if (AddItem(item, index))
        return true;
    // After a bad index the wrapper goes, but the sub-menu must be released from it first so that
    // the caller keeps it.
    item->ReleaseSubmenu();
    delete item;
    return false;
}

bool BMenu::AddSeparatorItem()
{
    return AddItem(new BSeparatorItem);
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    BMenuItem* item = ItemAt(index);
    if (item == nullptr)
        return nullptr;
    Detach(item);
    return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    if (IndexOf(item) < 0)
        return false;
    Detach(item);
    return true;
}

bool BMenu::RemoveItem(BMenu* submenu)
{
    // Only this menu's own items are looked at; a sub-menu further down gives false.
    int32 index = IndexOf(submenu);
    if (index < 0)
        return false;
    // The item goes; the sub-menu is the caller's now.
    BMenuItem* item = RemoveItem(index);
    item->ReleaseSubmenu();
    delete item;
    return true;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    for (int32 i = 0; i < count; i++) {
        // The index stays the same because the later items move down after each removal: from A B
        // C D, index 1 and count 2 take B, then C. Without deleteItems the removed items are not
        // returned, so the caller needs its own pointers to them.
        BMenuItem* item = RemoveItem(index);
        if (deleteItems)
            delete item;
    }
    return true;
}

// Takes out an item that must be in the list, as erasing the end iterator is undefined; the
// callers check this first. The tracker is told while the item is still in place, and the layout
// is dropped before ItemsChanged because a bar measures itself there.
void BMenu::Detach(BMenuItem* item)
{
    if (fTracker != nullptr)
        fTracker->MenuChanged(this);
    fItems.erase(std::find(fItems.begin(), fItems.end(), item));
    item->SetMenu(nullptr);
    fLayoutValid = false;
    if (fSelected >= CountItems())
        fSelected = -1;
    ItemsChanged();
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    return index >= 0 && index < CountItems() ? fItems[size_t(index)] : nullptr;
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BMenu::IndexOf(const BMenu* submenu) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        // Items without a sub-menu hold null, so a null argument has to be ruled out or it would
        // match the first plain item.
        if (submenu != nullptr && fItems[size_t(i)]->Submenu() == submenu)
            return i;
    }
    return -1;
}

// Searches depth first in list order: an item's own label is compared before the contents of its
// sub-menu, and those before the next item. Separators never match, whatever their label.
BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (BMenuItem* item : fItems) {
        if (std::strcmp(item->Label(), label) == 0 && !item->IsSeparator())
            return item;
        if (BMenuItem* found = item->Submenu() ? item->Submenu()->FindItem(label) : nullptr)
            return found;
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
    for (BMenuItem* item : fItems) {
        // An item without a message is passed over, so no command value can match it by chance.
        if (item->Message() != nullptr && item->Command() == command)
            return item;
        if (BMenuItem* found = item->Submenu() ? item->Submenu()->FindItem(command) : nullptr)
            return found;
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
    return ItemAt(FindMarkedIndex());
}

int32 BMenu::FindMarkedIndex() const
{
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[size_t(i)]->IsMarked())
            return i;
    }
    return -1;
}

void BMenu::SetRadioMode(bool on)
{
    fRadioMode = on;
    // Marks may have piled up while the mode was off. FindMarked gives the first marked item, and
    // ItemMarked clears the others.
    if (on)
        ItemMarked(FindMarked());
}

void BMenu::SetLabelFromMarked(bool on)
{
    fLabelFromMarked = on;
    // Following one marked item makes sense only with a single mark, so this turns radio mode on
    // too. Switching the label off again leaves radio mode as it is.
    if (on)
        SetRadioMode(true);
    UpdateLabelFromMarked();
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
    for (BMenuItem* item : fItems) {
        // Stops at the first item that refuses the target; the items before it keep the new one.
        status_t status = item->SetTarget(target);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
    for (BMenuItem* item : fItems)
        item->SetTarget(messenger);
    return B_OK;
}

void BMenu::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // The item that holds this menu belongs to another menu, which must lay out and redraw as
    // well.
    if (fSuperitem != nullptr && fSuperitem->Menu() != nullptr)
        fSuperitem->Menu()->ItemChanged(fSuperitem);
    ItemChanged(nullptr);
}

// A menu counts as enabled only if it and every menu above it are, so disabling a bar disables all
// that hangs from it without touching their own flags.
bool BMenu::IsEnabled() const
{
    if (!fEnabled)
        return false;
    BMenu* super = Supermenu();
    return super == nullptr || super->IsEnabled();
}

BMenu* BMenu::Supermenu() const
{
    return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

// An owner set explicitly comes first, then the window the menu is attached to, then whatever the
// menu above answers. The result is null if the chain ends without a window.
BWindow* BMenu::OwnerWindow() const
{
    if (fOwner != nullptr)
        return fOwner;
    if (Window() != nullptr)
        return Window();
    BMenu* super = Supermenu();
    return super != nullptr ? super->OwnerWindow() : nullptr;
}

void BMenu::ItemChanged(BMenuItem*)
{
    // The layout must be dropped before the calls below, since a bar's ItemsChanged asks for the
    // new size at once and would get the cached one.
    fLayoutValid = false;
    if (fTracker != nullptr)
        fTracker->MenuChanged(this);
    ItemsChanged();
    if (Window() != nullptr)
        Invalidate();
}

void BMenu::ItemsChanged() {}

void BMenu::ItemMarked(BMenuItem* item)
{
    // Unmarked items are ignored, so clearing the siblings below can't change the marks or the
    // label a second time.
    if (item == nullptr || !item->IsMarked())
        return;
    if (fRadioMode) {
        for (BMenuItem* other : fItems) {
            if (other != item && other->IsMarked())
                other->SetMarked(false);
        }
    }
    UpdateLabelFromMarked();
}

void BMenu::UpdateLabelFromMarked()
{
    if (!fLabelFromMarked || fSuperitem == nullptr)
        return;
    // With nothing marked, the superitem keeps the label it last had.
    if (BMenuItem* marked = FindMarked())
        fSuperitem->SetLabel(marked->Label());
}

// Frames are inclusive of their last pixel, hence the "- 1" on right and bottom edges. Titles in a
// row of widths 40 and 30 cover 0 to 39 and 40 to 69. Any layout other than a row is handled as a
// column.
BRect BMenu::LayOutItems()
{
    if (fLayoutValid)
        return fItemsBounds;
    float lineHeight = kit::StylePainter::LineHeight(*this);
    float rowHeight = lineHeight + kRowPadding;
    if (fLayout == B_ITEMS_IN_ROW) {
        float x = 0;
        for (BMenuItem* item : fItems) {
            float width = std::ceil(StringWidth(item->Label()))
                + 2 * kit::StylePainter::kMenuItemMarginX;
            item->SetFrame(BRect(x, 0, x + width - 1, rowHeight - 1));
            x += width;
        }
        fItemsBounds = BRect(0, 0, std::max(x, 1.0f) - 1, rowHeight);
    } else {
        float labels = 0, shortcuts = 0;
        for (BMenuItem* item : fItems) {
            labels = std::max(labels, std::ceil(StringWidth(item->Label())));
            // A sub-menu row reserves a fixed 12 for its arrow in place of shortcut text. The
            // widest such entry sets the column for all rows, and without any the gap is left out
            // too.
            float extra = item->Submenu() != nullptr ? 12
                                                     : std::ceil(StringWidth(item->ShortcutText().c_str()));
            shortcuts = std::max(shortcuts, extra);
        }
        float width = 2 * kit::StylePainter::kMenuItemMarginX + kit::StylePainter::kMenuMarkWidth
            + labels + (shortcuts > 0 ? kShortcutGap + shortcuts : 0) + 2;
        width = std::max(width, 60.0f);
        // Rows start at 1 to leave a border line all round. With a row height of 20, an item, a
        // separator and an item cover 1 to 20, 21 to 27 and 28 to 47, and the bounds end at 48. An
        // empty menu still gets a bottom of 7.
        float y = 1;
        for (BMenuItem* item : fItems) {
            float height = item->IsSeparator() ? kSeparatorHeight : rowHeight;
            item->SetFrame(BRect(1, y, width - 2, y + height - 1));
            y += height;
        }
        fItemsBounds = BRect(0, 0, width - 1, std::max(y + 1, 8.0f) - 1);
    }
    fLayoutValid = true;
    return fItemsBounds;
}

std::vector<kit::MenuRowSnapshot> BMenu::Snapshot() const
{
    // The layout is a cache, so bringing it up to date from a const method changes no item or
    // setting, only frames and bounds.
    const_cast<BMenu*>(this)->LayOutItems();
    std::vector<kit::MenuRowSnapshot> rows;
    for (BMenuItem* item : fItems) {
        kit::MenuRowSnapshot row;
        row.frame = item->Frame();
        row.label = item->Label();
        row.shortcut = item->ShortcutText();
        row.enabled = item->IsEnabled();
        row.marked = item->IsMarked();
        row.submenu = item->Submenu() != nullptr;
        row.separator = item->IsSeparator();
        rows.push_back(row);
    }
    return rows;
}

// Separators and disabled items are reported like the others, so the caller has to check. A point
// on a column's border gives -1.
int32 BMenu::ItemIndexAt(BPoint where)
{
    LayOutItems();
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[size_t(i)]->Frame().Contains(where))
            return i;
    }
    return -1;
}

void BMenu::SetSelectedIndex(int32 index)
{
    if (index == fSelected)
        return;
    fSelected = index;
    if (Window() != nullptr)
        Invalidate();
}

void BMenu::Draw(BRect)
{
    LayOutItems();
    kit::StylePainter::MenuBackground(*this, Bounds(), fLayout == B_ITEMS_IN_ROW);
    for (int32 i = 0; i < CountItems(); i++) {
        BMenuItem* item = fItems[size_t(i)];
        if (item->IsSeparator()) {
            kit::StylePainter::MenuSeparator(*this, item->Frame());
            continue;
        }
        // The row keeps only a pointer to this text, so the string has to live until the row is
        // painted.
        std::string shortcut = item->ShortcutText();
        kit::StylePainter::MenuRow row;
        row.label = item->Label();
        row.shortcut = shortcut.c_str();
        row.selected = i == fSelected;
        row.enabled = item->IsEnabled();
        row.marked = item->IsMarked();
        row.submenu = item->Submenu() != nullptr && fLayout != B_ITEMS_IN_ROW;
        row.inBar = fLayout == B_ITEMS_IN_ROW;
        kit::StylePainter::MenuItem(*this, item->Frame(), row);
    }
}

void BMenu::GetPreferredSize(float* width, float* height)
{
    BRect bounds = LayOutItems();
    if (width != nullptr)
        *width = bounds.Width();
    if (height != nullptr)
        *height = bounds.Height();
}

void BMenu::AttachedToWindow()
{
    // Text measured before the view had a window is not relied on; the next layout measures again.
    fLayoutValid = false;
    BView::AttachedToWindow();
}
