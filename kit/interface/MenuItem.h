#pragma once

#include <string>
#include <app/Archivable.h>
#include <interface/Invoker.h>
#include <interface/Rect.h>

class BMenu;

// The bool field, true, of the message an item sends when it is chosen through
// its keyboard shortcut rather than in its open menu.
inline constexpr const char* kMenuShortcutField = "shortcut";

// One entry of a menu: a label, a message, a Command shortcut with optional
// modifiers, a mark, an enabled state, or a sub-menu that it owns. A sub-menu's
// item may carry a message of its own, which releasing on it invokes. With no
// target of its own an item sends to the window of the menu bar (or menu field)
// it belongs to. Archives "_label", "_msg", "_shortcut", "_mods", "_marked",
// "_disable" and the sub-menu under "_submenu".
class BMenuItem : public BArchivable, public BInvoker {
public:
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    explicit BMenuItem(BMessage* archive);
    ~BMenuItem() override;

    status_t Archive(BMessage* into, bool deep = true) const override;
    static BArchivable* Instantiate(BMessage* from);

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetEnabled(bool enabled);
    // False also while the menu it is in is disabled.
    bool IsEnabled() const;
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return fSubmenu; }
    BMenu* Menu() const { return fMenu; }
    BRect Frame() const { return fFrame; }

    // Adds "when", "source" (this item), "index" and "modifiers" to the copy.
    status_t Invoke(BMessage* message = nullptr) override;

    // Kit-internal.
    void SetMenu(BMenu* menu) { fMenu = menu; }
    void SetFrame(BRect frame) { fFrame = frame; }
    // Hands the sub-menu to the caller; the item no longer deletes it.
    BMenu* ReleaseSubmenu();
    virtual bool IsSeparator() const { return false; }
    // The shortcut as a user reads it, "Ctrl+S" or "Ctrl+Shift+1".
    std::string ShortcutText() const;

private:
    void Changed();

    std::string fLabel;
    BMenu* fSubmenu = nullptr;
    BMenu* fMenu = nullptr;
    BRect fFrame;
    char fShortcut = 0;
    uint32 fModifiers = 0;
    bool fMarked = false;
    bool fEnabled = true;
};
