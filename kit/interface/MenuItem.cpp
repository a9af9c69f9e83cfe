/*
 * Keeps the state of one menu entry and turns a choice into a message. The setters store a value
 * and report it through Changed() to the menu the item is in; an item outside a menu changes
 * silently. Archive() leaves out a shortcut, mark or disabled state that is at its default, and
 * the archive constructor then keeps the field's initial value. Invoke() stamps a copy of the
 * message and sends it to the item's own target or, without one, to the window of its menu.
 */
#include <interface/MenuItem.h>

#include <cctype>
#include <memory>
#include <app/Message.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace {

const bool sRegistered = kit::register_archivable("BMenuItem", &BMenuItem::Instantiate) == B_OK;

} // namespace

// Command is added to whatever modifiers come with a shortcut: 'S' with B_SHIFT_KEY is stored as
// Shift and Command. Without a shortcut the modifiers are dropped.
BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fShortcut(shortcut),
      fModifiers(shortcut != 0 ? modifiers | B_COMMAND_KEY : 0)
{
    SetMessage(message);
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message) : fSubmenu(submenu)
{
    SetMessage(message);
    if (submenu != nullptr) {
        fLabel = submenu->Name();
        submenu->SetSuperitem(this);
    }
}

BMenuItem::BMenuItem(BMessage* archive) : BArchivable(archive)
{
    const char* label = nullptr;
    if (archive->FindString("_label", &label) == B_OK)
        fLabel = label;
    BMessage message;
    if (archive->FindMessage("_msg", &message) == B_OK)
        SetMessage(new BMessage(message));
    int32 shortcut = 0, modifiers = 0;
    // Values outside 1 to 127 are ignored, and the item then has no shortcut and no modifiers.
    if (archive->FindInt32("_shortcut", &shortcut) == B_OK && shortcut > 0 && shortcut < 128) {
        fShortcut = char(shortcut);
        archive->FindInt32("_mods", &modifiers);
        fModifiers = uint32(modifiers) | B_COMMAND_KEY;
    }
    archive->FindBool("_marked", &fMarked);
    bool disabled = false;
    // The archive holds the opposite of fEnabled, so an item without the field is enabled.
    if (archive->FindBool("_disable", &disabled) == B_OK)
        fEnabled = !disabled;
    BMessage submenu;
    if (archive->FindMessage("_submenu", &submenu) == B_OK) {
        std::unique_ptr<BArchivable> object(instantiate_object(&submenu));
        // An archived object that is not a menu stays with the unique_ptr, which deletes it at the
        // end of the block. Ownership passes to the item once the cast has succeeded.
        fSubmenu = dynamic_cast<BMenu*>(object.get());
        if (fSubmenu != nullptr) {
            object.release();
            fSubmenu->SetSuperitem(this);
        }
    }
}

BMenuItem::~BMenuItem()
{
    // The menu has to let go of its pointer while the item still exists. After ReleaseSubmenu()
    // the sub-menu is null and the delete does nothing.
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    delete fSubmenu;
}

status_t BMenuItem::Archive(BMessage* into, bool deep) const
{
    // The first failure skips the remaining fields and is returned, so the caller must not use a
    // partly filled archive.
    status_t status = BArchivable::Archive(into, deep);
    if (status == B_OK)
        status = into->AddString("_label", fLabel.c_str());
    if (status == B_OK && Message() != nullptr)
        status = into->AddMessage("_msg", Message());
    if (status == B_OK && fShortcut != 0) {
        status = into->AddInt32("_shortcut", fShortcut);
        if (status == B_OK)
            status = into->AddInt32("_mods", int32(fModifiers));
    }
    if (status == B_OK && fMarked)
        status = into->AddBool("_marked", true);
    if (status == B_OK && !fEnabled)
        status = into->AddBool("_disable", true);
    if (status == B_OK && deep && fSubmenu != nullptr) {
        BMessage submenu;
        status = fSubmenu->Archive(&submenu, true);
        if (status == B_OK)
            status = into->AddMessage("_submenu", &submenu);
    }
    return status;
}

BArchivable* BMenuItem::Instantiate(BMessage* from)
{
    if (!validate_instantiation(from, "BMenuItem"))
        return nullptr;
    BMessage submenu;
    auto* item = new BMenuItem(from);
    // The constructor cannot report failure, so a sub-menu that was archived but not rebuilt is
    // noticed here. The whole item is refused instead of coming back without its sub-menu.
    if (from->FindMessage("_submenu", &submenu) == B_OK && item->Submenu() == nullptr) {
        delete item;
        return nullptr;
    }
    return item;
}

BMenu* BMenuItem::ReleaseSubmenu()
{
    BMenu* submenu = fSubmenu;
    fSubmenu = nullptr;
    if (submenu != nullptr)
        submenu->SetSuperitem(nullptr);
    return submenu;
}

void BMenuItem::Changed()
{
    if (fMenu != nullptr)
        fMenu->ItemChanged(this);
}

void BMenuItem::SetLabel(const char* label)
{
    std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = text;
    Changed();
}

void BMenuItem::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    Changed();
}

bool BMenuItem::IsEnabled() const
{
    // The own flag, the menu around the item and its sub-menu must all be enabled. Disabling a
    // menu therefore turns its items off without changing their flags.
    if (!fEnabled)
        return false;
    if (fMenu != nullptr && !fMenu->IsEnabled())
        return false;
    return fSubmenu == nullptr || fSubmenu->IsEnabled();
}

void BMenuItem::SetMarked(bool marked)
{
    if (marked == fMarked)
        return;
    // Stored before the menu is told, so that a nested SetMarked() with the same value returns at
    // the check above.
    fMarked = marked;
    if (fMenu != nullptr)
        fMenu->ItemMarked(this);
    Changed();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    fShortcut = shortcut;
    fModifiers = shortcut != 0 ? modifiers | B_COMMAND_KEY : 0;
    Changed();
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = fModifiers;
    return fShortcut;
}

std::string BMenuItem::ShortcutText() const
{
    if (fShortcut == 0)
        return std::string();
    // B_COMMAND_KEY reads as Ctrl and B_OPTION_KEY as Alt. 's' with Shift gives "Ctrl+Shift+S".
    std::string text = "Ctrl+";
    if (fModifiers & B_OPTION_KEY)
        text += "Alt+";
    if (fModifiers & B_SHIFT_KEY)
        text += "Shift+";
    text += char(std::toupper(uint8(fShortcut)));
    return text;
}

status_t BMenuItem::Invoke(BMessage* message)
{
    BMessage* source = message != nullptr ? message : Message();
    if (source == nullptr)
        return B_BAD_VALUE;
    // Working on a copy keeps the extra fields out of the source message, where they would pile up
    // with each invocation. The index is -1 for an item outside a menu.
    BMessage copy(*source);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
    copy.AddInt32("modifiers", int32(modifiers()));
    if (HasTarget())
        return Deliver(copy);
    BWindow* window = fMenu != nullptr ? fMenu->OwnerWindow() : nullptr;
    if (window == nullptr)
        return B_BAD_PORT_ID;
    return window->PostMessage(&copy);
}
