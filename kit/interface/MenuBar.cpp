/*
 * Runs a menu bar: it sizes the bar to its parent, opens menus by mouse or key, and finds the item
 * behind a keyboard shortcut. The bar owns a tracker that does the opening and is a handler of the
 * window only while the bar is attached. StartByKey and InvokeShortcut both return true when the
 * key has been used up.
 */
#include <interface/MenuBar.h>

#include <cctype>
#include <app/Message.h>
#include <interface/MenuItem.h>
#include <interface/MenuTracker.h>
#include <interface/ViewArchive.h>
#include <interface/Window.h>

namespace {

const bool sRegistered = kit::register_archivable("BMenuBar", &BMenuBar::Instantiate) == B_OK;

// Folds ASCII only; larger codes pass unchanged, because tolower is undefined for values outside
// the unsigned char range.
uint32 lower(uint32 key)
{
    return key < 128 ? uint32(std::tolower(int(key))) : key;
}

// Expects key already in lower case. The search goes depth first, an item before its submenu, and
// the first match wins. Control and the lock keys are masked out: Ctrl with Caps Lock on is 0x0e,
// which leaves 0x02, plain Command.
BMenuItem* find_shortcut(BMenu* menu, uint32 key, uint32 modifiers)
{
    const uint32 relevant = B_SHIFT_KEY | B_COMMAND_KEY | B_OPTION_KEY;
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        uint32 itemModifiers = 0;
        char shortcut = item->Shortcut(&itemModifiers);
        if (shortcut != 0 && lower(uint8(shortcut)) == key
            && (itemModifiers & relevant) == (modifiers & relevant))
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = find_shortcut(item->Submenu(), key, modifiers))
                return found;
        }
    }
    return nullptr;
}

} // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
    bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout, resizeToFit),
      fTracker(std::make_unique<kit::MenuTracker>(this)), fResizeToFit(resizeToFit)
{
}

BMenuBar::BMenuBar(BMessage* archive)
    : BMenu(archive), fTracker(std::make_unique<kit::MenuTracker>(this)), fResizeToFit(true)
{
    archive->FindBool("_rsize_to_fit", &fResizeToFit);
}

BMenuBar::~BMenuBar()
{
    if (Window() != nullptr && Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    // The tracker is freed with the bar's members right after this body, so it must be closed and
    // taken off its looper first.
    fTracker->Close(nullptr);
    if (fTracker->Looper() != nullptr)
        fTracker->Looper()->RemoveHandler(fTracker.get());
}

status_t BMenuBar::Archive(BMessage* into, bool deep) const
{
    status_t status = BMenu::Archive(into, deep);
    if (status == B_OK)
        status = into->AddBool("_rsize_to_fit", fResizeToFit);
    return status;
}

BArchivable* BMenuBar::Instantiate(BMessage* from)
{
    return kit::instantiate_view<BMenuBar>(from, "BMenuBar");
}

void BMenuBar::AttachedToWindow()
{
    BMenu::AttachedToWindow();
    Window()->AddHandler(fTracker.get());
    // The first bar attached becomes the key menu bar; later ones do not displace it.
    if (Window()->KeyMenuBar() == nullptr)
        Window()->SetKeyMenuBar(this);
    FitToParent();
}

void BMenuBar::DetachedFromWindow()
{
    fTracker->Close(nullptr);
    Window()->RemoveHandler(fTracker.get());
    if (Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    BMenu::DetachedFromWindow();
}

void BMenuBar::ItemsChanged()
{
    FitToParent();
}

void BMenuBar::FitToParent()
{
    if (!fResizeToFit || Window() == nullptr)
        return;
    // The width follows the parent and the height follows the items; a bar without a parent view
    // keeps its own width.
    float width = Parent() != nullptr ? Parent()->Bounds().Width() : Frame().Width();
    float height = LayOutItems().Height();
    if (width != Frame().Width() || height != Frame().Height())
        ResizeTo(width, height);
}

void BMenuBar::MouseDown(BPoint where)
{
    int32 index = ItemIndexAt(where);
    if (index < 0)
        return;
    fTracker->OpenFromBar(index, false, true, ConvertToScreen(where));
}

bool BMenuBar::StartByKey(BMessage* message)
{
    if (fTracker->IsOpen() || CountItems() == 0)
        return false;
    int32 held = 0, rawChar = 0, key = 0;
    message->FindInt32("modifiers", &held);
    message->FindInt32("raw_char", &rawChar);
    message->FindInt32("key", &key);
    const char* bytes = "";
    message->FindString("bytes", &bytes);
    if (bytes[0] == B_FUNCTION_KEY && key == B_F10_KEY
        && (held & (B_SHIFT_KEY | B_COMMAND_KEY | B_OPTION_KEY)) == 0) {
        fTracker->OpenFromBar(0, true, false);
        return true;
    }
    // Opening by letter takes Option without Command, so Ctrl+Alt combinations are left to the
    // caller.
    if ((held & B_OPTION_KEY) == 0 || (held & B_COMMAND_KEY) != 0 || rawChar <= 0
        || rawChar >= 128)
        return false;
    uint32 letter = lower(uint32(rawChar));
    for (int32 i = 0; i < CountItems(); i++) {
        BMenuItem* item = ItemAt(i);
        // The first enabled item wins: with "File" before "Format", Alt+F opens "File". An empty
        // label starts with 0 and cannot match, since rawChar is above 0.
        if (item->IsEnabled() && lower(uint8(item->Label()[0])) == letter) {
            fTracker->OpenFromBar(i, true, false);
            return true;
        }
    }
    return false;
}

bool BMenuBar::InvokeShortcut(uint32 key, uint32 modifiers)
{
    BMenuItem* item = find_shortcut(this, lower(key), modifiers);
    if (item == nullptr)
        return false;
    // A disabled item, or one without a message, still uses up its shortcut, so the caller does
    // not treat the key as unhandled.
    if (!item->IsEnabled() || item->Message() == nullptr)
        return true;
    // The message says it came from the keyboard, so that a target can tell a
    // shortcut (whose keys are held) from a click made with a key held.
    BMessage chosen(*item->Message());
    chosen.AddBool(kMenuShortcutField, true);
    item->Invoke(&chosen);
    return true;
}
