#pragma once

#include <vector>
#include <app/Messenger.h>
#include <interface/View.h>

class BMenuItem;

namespace kit {
class MenuTracker;
struct MenuRowSnapshot;
}

// A list of menu items, in a column (a menu that pops up) or in a row (a menu
// bar). The menu owns its items and deletes them with itself; RemoveItem gives
// an item back to the caller. In radio mode marking one item unmarks the
// others; with label-from-marked the item that holds the menu shows the marked
// item's label. Archives "_layout", "_radio", "_from_marked", "_disable" and
// the items under "_items".
class BMenu : public BView {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout,
        bool resizeToFit);
    explicit BMenu(BMessage* archive);
    ~BMenu() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddSeparatorItem();
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItem(BMenuItem* item);
    bool RemoveItem(BMenu* submenu);
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const { return int32(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    int32 IndexOf(const BMenu* submenu) const;
    // Search this menu and its sub-menus.
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindMarked() const;
    int32 FindMarkedIndex() const;

    virtual void SetRadioMode(bool on);
    bool IsRadioMode() const { return fRadioMode; }
    virtual void SetLabelFromMarked(bool on);
    bool IsLabelFromMarked() const { return fLabelFromMarked; }
    virtual status_t SetTargetForItems(BHandler* target);
    virtual status_t SetTargetForItems(BMessenger messenger);
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    BMenuItem* Superitem() const { return fSuperitem; }
    BMenu* Supermenu() const;
    menu_layout Layout() const { return fLayout; }

    void Draw(BRect updateRect) override;
    void GetPreferredSize(float* width, float* height) override;
    void AttachedToWindow() override;

    // Kit-internal.
    void SetSuperitem(BMenuItem* item) { fSuperitem = item; }
    // The window whose thread handles this menu: that of the bar or field it
    // hangs from, or of the pop-up's caller.
    virtual BWindow* OwnerWindow() const;
    void SetOwnerWindow(BWindow* window) { fOwner = window; }
    void ItemChanged(BMenuItem* item);
    void ItemMarked(BMenuItem* item);
    // Lays the items out and gives their frames; the menu's own size.
    BRect LayOutItems();
    std::vector<kit::MenuRowSnapshot> Snapshot() const;
    int32 ItemIndexAt(BPoint where);
    void SetTracker(kit::MenuTracker* tracker) { fTracker = tracker; }
    kit::MenuTracker* Tracker() const { return fTracker; }
    // The item the keyboard or pointer has lit in a menu bar (-1 for none).
    void SetSelectedIndex(int32 index);
    int32 SelectedIndex() const { return fSelected; }

protected:
    // Whether the items' size changed, so the bar or field must lay out anew.
    virtual void ItemsChanged();

private:
    void UpdateLabelFromMarked();
    void Detach(BMenuItem* item);

    std::vector<BMenuItem*> fItems;
    menu_layout fLayout;
    BMenuItem* fSuperitem = nullptr;
    BWindow* fOwner = nullptr;
    kit::MenuTracker* fTracker = nullptr;
    int32 fSelected = -1;
    bool fRadioMode = false;
    bool fLabelFromMarked = false;
    bool fEnabled = true;
    bool fLayoutValid = false;
    BRect fItemsBounds;
};
