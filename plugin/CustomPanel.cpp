/*
 * Puts three radio menus into the save panel's own menu bar, lets the caller mark them and adds
 * the marked positions to the save message. The constructor makes the menus once; from then on the
 * marks are the only record of the choices, read back when the panel sends. If the menu bar is not
 * found, the three pointers stay null, marking does nothing and the message carries -1 for each
 * choice.
 */
#include "plugin/CustomPanel.h"

#include <string>
#include <app/Message.h>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <support/Autolock.h>

#include "framework/LLT.h"
#include "core/Language.h"

namespace {

constexpr int32 kChoices = 3;
constexpr int32 kSeparatorChoices = 2;

} // namespace

TVorlaneESavePanel::TVorlaneESavePanel(BMessenger* target)
    : BFilePanel(B_SAVE_PANEL, target, nullptr, 0, false, nullptr, nullptr, false, true)
{
    CreateMenu();
}

void TVorlaneESavePanel::CreateMenu()
{
    // The window runs its own thread, so its views are touched only under its lock; without the
    // lock background is null and no menu is added.
    BAutolock lock(Window());
    BView* background = lock.IsLocked() ? Window()->ChildAt(0) : nullptr;
    auto* menuBar = dynamic_cast<BMenuBar*>(
        background != nullptr ? background->FindView("MenuBar") : nullptr);
    if (menuBar == nullptr)
        return;
    fEncodingMenu = NewChoiceMenu("Encoding", "MItem_Encoding_", kChoices);
    menuBar->AddItem(fEncodingMenu);
    fCRTypeMenu = NewChoiceMenu("Return Code", "MItem_CR_Type_", kChoices);
    menuBar->AddItem(fCRTypeMenu);
    fSeparatorMenu = NewChoiceMenu(gLLT->Text("Menu_Tag_Separator"), "MItem_Tag_Separator_",
        kSeparatorChoices);
    menuBar->AddItem(fSeparatorMenu);
    // Without a first mark FindMarkedIndex would give -1 until a setter is called.
    Mark(fEncodingMenu, 0);
    Mark(fCRTypeMenu, 0);
    Mark(fSeparatorMenu, 0);
}

BMenu* TVorlaneESavePanel::NewChoiceMenu(const char* name, const char* keyPrefix, int32 choices)
{
    auto* menu = new BMenu(name);
    for (int32 i = 0; i < choices; i++) {
        std::string key = keyPrefix + std::to_string(i);
        menu->AddItem(new BMenuItem(gLLT->Text(key.c_str()), nullptr));
    }
    menu->SetRadioMode(true);
    return menu;
}

void TVorlaneESavePanel::SetEncoding(int32 index)
{
    BAutolock lock(Window());
    if (lock.IsLocked())
        Mark(fEncodingMenu, index);
}

void TVorlaneESavePanel::SetCRType(int32 index)
{
    BAutolock lock(Window());
    if (lock.IsLocked())
        Mark(fCRTypeMenu, index);
}

void TVorlaneESavePanel::SetTagSeparator(int32 index)
{
    BAutolock lock(Window());
    if (lock.IsLocked())
        Mark(fSeparatorMenu, index);
}

void TVorlaneESavePanel::Mark(BMenu* menu, int32 index)
{
    if (menu == nullptr)
        return;
    // The limit is the menu's own count: index 2 is the third encoding, but in the separator menu
    // of two items it falls back to 0.
    if (index < 0 || index >= menu->CountItems())
        index = 0;
    if (BMenuItem* item = menu->ItemAt(index))
        item->SetMarked(true);
}

void TVorlaneESavePanel::SendMessage(const BMessenger* messenger, BMessage* message)
{
    // The panel's window calls this on its own thread, with itself locked.
    if (message != nullptr) {
        // AddInt32 appends to a field that is already there, so a message sent a second time would
        // still show its old choice first.
        message->RemoveName("Encoding");
        message->RemoveName("CRType");
        message->RemoveName("TagSeparator");
        message->AddInt32("Encoding", fEncodingMenu != nullptr ? fEncodingMenu->FindMarkedIndex() : -1);
        message->AddInt32("CRType", fCRTypeMenu != nullptr ? fCRTypeMenu->FindMarkedIndex() : -1);
        message->AddInt32("TagSeparator",
            fSeparatorMenu != nullptr ? fSeparatorMenu->FindMarkedIndex() : -1);
    }
    BFilePanel::SendMessage(messenger, message);
}
