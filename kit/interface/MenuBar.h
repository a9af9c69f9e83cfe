#pragma once

#include <memory>
#include <interface/Menu.h>

namespace kit {
class MenuTracker;
}

// The row of menu titles across the top of a window. Its height follows its
// font; with resizeToFit it spans its parent's width. Its items' shortcuts
// (Command plus the key) work in its window while it is attached, and go with
// the items. F10 opens its first menu, Alt with a title's first letter that
// menu.
class BMenuBar : public BMenu {
public:
    BMenuBar(BRect frame, const char* name,
        uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
        menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    explicit BMenuBar(BMessage* archive);
    ~BMenuBar() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void MouseDown(BPoint where) override;

    // Kit-internal.
    kit::MenuTracker* Tracker() const { return fTracker.get(); }
    // F10 and Alt+letter; true when the key opened a menu.
    bool StartByKey(BMessage* message);
    // Command+key: invokes the enabled item of this bar's menus whose shortcut
    // it is; true when some item (enabled or not) has that shortcut.
    bool InvokeShortcut(uint32 key, uint32 modifiers);

protected:
    void ItemsChanged() override;

private:
    void FitToParent();

    std::unique_ptr<kit::MenuTracker> fTracker;
    bool fResizeToFit;
};
