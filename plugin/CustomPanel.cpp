#include "plugin/CustomPanel.h"

#include <algorithm>
#include <string>
#include <app/Message.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <support/Autolock.h>

#include "framework/LLT.h"
#include "plugin/core/Language.h"

namespace {

constexpr int32 kChoices = 3;
constexpr float kSpacing = 8;
// The name field keeps at least this much room when the window is narrowed.
constexpr float kMinNameWidth = 120;

} // namespace

TVorlaneESavePanel::TVorlaneESavePanel(BMessenger* target)
    : BFilePanel(B_SAVE_PANEL, target, nullptr, 0, false, nullptr, nullptr, false, true)
{
    CreateMenu();
}

void TVorlaneESavePanel::CreateMenu()
{
    BAutolock lock(Window());
    BView* background = lock.IsLocked() ? Window()->ChildAt(0) : nullptr;
    auto* name = dynamic_cast<BTextControl*>(
        background != nullptr ? background->FindView("text view") : nullptr);
    if (name == nullptr)
        return;
    fEncodingMenu = new BPopUpMenu("Encoding");
    fCRTypeMenu = new BPopUpMenu("Return Code");
    BMenuField* encoding = AddChoice(fEncodingMenu, "EncodingField", "MItem_Encoding_");
    BMenuField* crType = AddChoice(fCRTypeMenu, "ReturnCodeField", "MItem_CR_Type_");
    background->AddChild(encoding);
    background->AddChild(crType);

    // The window widens by the two fields, and the name field gives them its
    // right end: the fields sit between the name and the buttons.
    float width = 0, height = 0;
    encoding->GetPreferredSize(&width, nullptr);
    float encodingWidth = width;
    crType->GetPreferredSize(&width, nullptr);
    float crTypeWidth = width;
    float room = encodingWidth + crTypeWidth + 2 * kSpacing;
    Window()->ResizeBy(room, 0);
    name->ResizeBy(-room, 0);
    BRect field = name->Frame();
    height = field.Height();
    encoding->MoveTo(field.right + kSpacing, field.top);
    encoding->ResizeTo(encodingWidth, height);
    crType->MoveTo(field.right + 2 * kSpacing + encodingWidth, field.top);
    crType->ResizeTo(crTypeWidth, height);

    float minWidth, maxWidth, minHeight, maxHeight;
    Window()->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    float fixed = Window()->Bounds().Width() - field.Width();
    Window()->SetSizeLimits(std::max(minWidth, fixed + kMinNameWidth), maxWidth, minHeight,
        maxHeight);
    Mark(fEncodingMenu, 0);
    Mark(fCRTypeMenu, 0);
}

BMenuField* TVorlaneESavePanel::AddChoice(BMenu* menu, const char* name, const char* keyPrefix)
{
    for (int32 i = 0; i < kChoices; i++) {
        std::string key = keyPrefix + std::to_string(i);
        menu->AddItem(new BMenuItem(gLLT->Text(key.c_str()), nullptr));
    }
    menu->SetRadioMode(true);
    auto* field = new BMenuField(BRect(0, 0, 10, 10), name, "", menu,
        B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    field->SetDivider(0);
    return field;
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

void TVorlaneESavePanel::Mark(BMenu* menu, int32 index)
{
    if (menu == nullptr)
        return;
    if (index < 0 || index >= menu->CountItems())
        index = 0;
    if (BMenuItem* item = menu->ItemAt(index))
        item->SetMarked(true);
}

void TVorlaneESavePanel::SendMessage(const BMessenger* messenger, BMessage* message)
{
    // The panel's window calls this on its own thread, with itself locked.
    if (message != nullptr) {
        message->RemoveName("Encoding");
        message->RemoveName("CRType");
        message->AddInt32("Encoding", fEncodingMenu != nullptr ? fEncodingMenu->FindMarkedIndex() : -1);
        message->AddInt32("CRType", fCRTypeMenu != nullptr ? fCRTypeMenu->FindMarkedIndex() : -1);
    }
    BFilePanel::SendMessage(messenger, message);
}
