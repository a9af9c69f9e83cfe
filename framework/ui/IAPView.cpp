#include "framework/ui/IAPView.h"

#include <app/AppDefs.h>
#include <app/Archivable.h>
#include <app/Roster.h>
#include <interface/Button.h>
#include <interface/InterfaceDefs.h>
#include <interface/Menu.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <memory>
#include <string>

#include "framework/IAPItem.h"
#include "framework/InterAppPrefs.h"
#include "framework/ui/ControlHelpers.h"
#include "framework/ui/SimpleInputView.h"

namespace tovali {

namespace {

constexpr uint32 kDefaultPressed = '_dfl';
constexpr float kGap = 10;
constexpr float kButtonWidth = 80;
constexpr float kButtonHeight = 25;

BButton* button(float left, const char* name, const char* label, uint32 what)
{
    return new BButton(BRect(left, kGap, left + kButtonWidth, kGap + kButtonHeight), name, label,
        new BMessage(what));
}

// The field shows the label of its marked format, and the formats work as one
// radio group aimed at the view.
void prepare_menu_field(BView* component, BHandler* target)
{
    auto* field = dynamic_cast<BMenuField*>(component->ChildAt(0));
    if (field == nullptr || field->Menu() == nullptr)
        return;
    BMenu* menu = field->Menu();
    menu->SetLabelFromMarked(true);
    menu->SetRadioMode(true);
    // Marking the marked item again makes the menu copy its label into the field, now that the
    // menu follows its marked item.
    if (BMenuItem* marked = menu->FindMarked())
        marked->SetMarked(true);
    menu->SetTargetForItems(target);
}

} // namespace

TIAPView::TIAPView(BRect frame)
    : TTVLDlgView(frame, "IAPView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
      fButtonCancel(button(120, "ButtonCancel", "Cancel", kSimpleInputCancel)),
      fButtonDefault(button(10, "ButtonDefault", "Default", kDefaultPressed)),
      fButtonOK(button(210, "ButtonOK", "OK", kSimpleInputOK)),
      fButtonArea(new BView(BRect(0, 0, 300, 45), "ButtonContainer", B_FOLLOW_LEFT_RIGHT, 0))
{
    fButtonArea->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    fButtonArea->AddChild(fButtonDefault);
    fButtonArea->AddChild(fButtonCancel);
    fButtonArea->AddChild(fButtonOK);
    // Sized before the area is added, which would otherwise widen with it.
    ResizeTo(fButtonArea->Frame().right, fButtonArea->Frame().bottom);
    AddChild(fButtonArea);
    SetTargetToThis(fButtonArea);
}

void TIAPView::AllAttached()
{
    TTVLDlgView::AllAttached();
    Window()->SetDefaultButton(fButtonOK);
}

void TIAPView::ShortCutDown(int32 rawChar, int32 key)
{
    if (rawChar == B_ESCAPE)
        click_button(fButtonCancel);
    else
        TTVLDlgView::ShortCutDown(rawChar, key);
}

void TIAPView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kSimpleInputOK:
        ButtonOKClicked();
        break;
    case kSimpleInputCancel:
        ButtonCancelClicked();
        break;
    case kDefaultPressed:
        ButtonDefaultClicked();
        break;
    case kIAPActivateWindow:
        IAPActivateWindowRqtd();
        break;
    case kIAPAddComponents:
        IAPAddComponentsRqtd(message);
        break;
    case kIAPControlChange:
        IAPControlChanged(message);
        break;
    case B_QUIT_REQUESTED:
        Window()->QuitRequested();
        break;
    default:
        BView::MessageReceived(message);
    }
}

BView* TIAPView::AddComponent(const BMessage& archive, float top)
{
    // instantiate_object takes a message it may change, so it gets a copy and the caller's archive
    // can still be stored as received. The unique_ptr frees an object that is no view; after
    // release the view tree owns it.
    BMessage copy(archive);
    std::unique_ptr<BArchivable> object(instantiate_object(&copy));
    auto* component = dynamic_cast<BView*>(object.get());
    if (component == nullptr)
        return nullptr;
    object.release();
    component->MoveTo(kGap, top);
    component->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    AddChild(component);
    prepare_menu_field(component, this);
    return component;
}

void TIAPView::SetComponents(int32 index)
{
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; fStore.GetInfo(B_MESSAGE_TYPE, i, &name, &type, &count) == B_OK; i++) {
        BMessage version;
        // An item without a version at this index, such as one that came without a default, is
        // passed over and not broadcast.
        if (fStore.FindMessage(name, index, &version) != B_OK)
            continue;
        if (BView* old = FindView(name)) {
            // The new view takes the old one's place before the old one is deleted, so a failed
            // rebuild leaves a view standing. fLastComponent has to follow, or the next component
            // would be placed by a deleted view.
            BView* made = AddComponent(version, old->Frame().top);
            if (made != nullptr && fLastComponent == old)
                fLastComponent = made;
            if (made != nullptr) {
                RemoveChild(old);
                delete old;
            }
        }
        fStore.ReplaceMessage(name, kShown, &version);
        SendMessage(&version);
    }
    SetTargetToThis(this);
}

void TIAPView::SendMessage(BMessage* message)
{
    be_roster->Broadcast(message);
}

void TIAPView::ButtonOKClicked()
{
    Window()->Hide();
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // Nothing is broadcast here, because each change was sent out when it was made.
    for (int32 i = 0; fStore.GetInfo(B_MESSAGE_TYPE, i, &name, &type, &count) == B_OK; i++) {
        BMessage shown;
        if (fStore.FindMessage(name, kShown, &shown) == B_OK)
            fStore.ReplaceMessage(name, kConfirmed, &shown);
    }
}

void TIAPView::ButtonCancelClicked()
{
    if (!Window()->IsHidden())
        Window()->Hide();
    SetComponents(kConfirmed);
}

void TIAPView::ButtonDefaultClicked()
{
    SetComponents(kDefault);
}

void TIAPView::IAPActivateWindowRqtd()
{
    if (Window()->IsHidden())
        Window()->Show();
    else
        Window()->Activate();
}

void TIAPView::IAPAddComponentsRqtd(BMessage* request)
{
    // A 350 by 25 component placed first ends at x 360 and y 35: the window becomes 370 wide, the
    // button area moves to y 45 and, being 45 high, sets the window height to 90.
    float width = Bounds().right;
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; request->GetInfo(B_MESSAGE_TYPE, i, &name, &type, &count) == B_OK; i++) {
        // The first contribution under a name stands; a name already used by a view here, the
        // buttons included, is skipped.
        if (FindView(name) == nullptr)
            AddRequestedComponent(*request, name, &width);
    }
    SetTargetToThis(this);
    if (fLastComponent != nullptr)
        fButtonArea->MoveTo(0, fLastComponent->Frame().bottom + kGap);
    FitWindow(width);
}

// A component is taken only when its archive names the item it is filed under
// and rebuilds into a view of that name; anything else is dropped.
bool TIAPView::AddRequestedComponent(const BMessage& request, const char* name, float* width)
{
    BMessage current;
    const char* item = nullptr;
    if (request.FindMessage(name, 0, &current) != B_OK
        || current.FindString(kIAPSrcItem, &item) != B_OK || std::string(item) != name)
        return false;
    float top = fLastComponent != nullptr ? fLastComponent->Frame().bottom + kGap : kGap;
    BView* component = AddComponent(current, top);
    if (component == nullptr)
        return false;
    // Later lookups go through FindView(name), so a view under another name could not be updated
    // or replaced.
    if (component->Name() == nullptr || std::string(component->Name()) != name) {
        RemoveChild(component);
        delete component;
        return false;
    }
    fLastComponent = component;
    *width = std::max(*width, component->Frame().right + kGap);
    // Added twice to fill kConfirmed (0) and kShown (1); the default must come third to land at
    // kDefault (2).
    fStore.AddMessage(name, &current);
    fStore.AddMessage(name, &current);
    BMessage defaults;
    if (request.FindMessage(name, kDefault, &defaults) == B_OK)
        fStore.AddMessage(name, &defaults);
    return true;
}

void TIAPView::FitWindow(float width)
{
    Window()->ResizeTo(width, fButtonArea->Frame().bottom);
}

void TIAPView::IAPControlChanged(BMessage* change)
{
    const char* name = nullptr;
    if (change->FindString(kIAPSrcItem, &name) != B_OK)
        return;
    // Copied because name points into the change message, which is altered below.
    std::string item = name;
    BView* component = FindView(item.c_str());
    // FindView also searches nested views, so a name such as ButtonOK is turned away by its
    // parent.
    if (component == nullptr || component->Parent() != this)
        return;
    // The control's own pointer means nothing to other applications.
    change->RemoveName("source");
    // The whole component is archived into the change itself, current control values included, so
    // the message can serve as the new shown version and rebuild the view later.
    component->Archive(change, true);
    change->what = kIAPChangeNotice;
    fStore.ReplaceMessage(item.c_str(), kShown, change);
    SendMessage(change);
}

} // namespace tovali
