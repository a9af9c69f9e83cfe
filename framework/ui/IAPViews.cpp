/*
 * Builds the editing view for a common preference: a builder reads the item's current or default
 * value into controls and puts them in a holder named after the item. The controls carry
 * kIAPControlChange messages filled from the item, so the receiving view can tell which item
 * changed and archive its whole holder. install_iap_ui hands make_iap_view and the window maker to
 * the preference classes.
 */
#include "framework/ui/IAPViews.h"

#include <app/Message.h>
#include <interface/CheckBox.h>
#include <interface/Font.h>
#include <interface/MenuField.h>
#include <interface/MenuItem.h>
#include <interface/PopUpMenu.h>
#include <interface/TextControl.h>
#include <string>

#include "framework/IAPItem.h"
#include "framework/IAPItemZenvioUserNumber.h"
#include "framework/InterAppPrefs.h"
#include "framework/ui/IAPWin.h"

namespace tovali {

namespace {

// The trailing spaces belong to the values: a stored "a)" without one would match no item.
constexpr const char* kFormats[] = {"a) ", "a・", "a - "};

BMessage* control_change(const TIAPItem& item)
{
    auto* message = new BMessage(kIAPControlChange);
    item.AddDefaultInfo(message);
    return message;
}

std::string string_value(const TIAPItem& item, bool useDefault)
{
    std::string value;
    item.GetString(&value, useDefault);
    return value;
}

BView* holder(const TIAPItem& item, BRect bounds, BView* first, BView* second = nullptr)
{
    // The receiving view finds components by this name and looks for a menu field in the first
    // child, so first must be the main control.
    auto* view = new BView(bounds, item.Name().c_str(), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    view->AddChild(first);
    if (second != nullptr)
        view->AddChild(second);
    return view;
}

BMenuItem* format_item(const TIAPItem& item, const std::string& format, const std::string& value)
{
    auto* message = new BMessage;
    // GetValue comes first because ReplaceString only changes a field that is already there; what
    // is set afterwards, so the message is sure to be a control change.
    item.GetValue(message, false);
    message->what = kIAPControlChange;
    message->ReplaceString(item.Name().c_str(), format.c_str());
    auto* menuItem = new BMenuItem(format.empty() ? "(None)" : format.c_str(), message);
    // An empty value marks (None); a value outside the list marks nothing.
    menuItem->SetMarked(format == value);
    return menuItem;
}

BView* format_view(const TIAPItem& item, bool useDefault)
{
    std::string value = string_value(item, useDefault);
    auto* menu = new BPopUpMenu("Select ...");
    for (const char* format : kFormats)
        menu->AddItem(format_item(item, format, value));
    menu->AddSeparatorItem();
    menu->AddItem(format_item(item, "", value));
    BRect frame(0, 0, 250, 25);
    return holder(item, frame, new BMenuField(frame, "Control", "Accelerator Format: ", menu));
}

BView* flat_view(const TIAPItem& item, bool useDefault)
{
    bool value = false;
    item.GetBool(&value, useDefault);
    BRect frame(0, 0, 250, 25);
    auto* box = new BCheckBox(frame, "Control", "Flat Tool Bar", control_change(item));
    box->SetValue(value ? B_CONTROL_ON : B_CONTROL_OFF);
    return holder(item, frame, box);
}

BTextControl* text_field(const TIAPItem& item, BRect frame, const char* name, const char* label,
    const std::string& text)
{
    // The invocation message is null and a modification message is set instead, so changes go out
    // while the text is edited, not on Enter.
    auto* field = new BTextControl(frame, name, label, text.c_str(), nullptr);
    field->SetModificationMessage(control_change(item));
    return field;
}

BView* name_view(const TIAPItem& item, bool useDefault)
{
    BRect frame(0, 0, 350, 25);
    return holder(item, frame, text_field(item, frame, "Control", "Zenvio User Name (Your Name): ",
        string_value(item, useDefault)));
}

BView* number_view(const TIAPItem& item, bool useDefault)
{
    std::string value = string_value(item, useDefault);
    std::string left = TIAPItemZenvioUserNumber::Half(value, 0);
    std::string right = TIAPItemZenvioUserNumber::Half(value, 1);
    const char* leftLabel = "Zenvio User Number (If you have): ";
    BTextControl* first = text_field(item, BRect(0, 0, 250, 25), "L", leftLabel, left);
    BTextControl* second = text_field(item, BRect(251, 0, 351, 25), "R", " - ", right);
    // Each divider fits its label plus 2 pixels, leaving the rest of the frame to the text.
    first->SetDivider(be_plain_font->StringWidth(leftLabel) + 2);
    second->SetDivider(be_plain_font->StringWidth(" - ") + 2);
    return holder(item, BRect(0, 0, 351, 25), first, second);
}

} // namespace

void install_iap_ui()
{
    TIAPItem::SetViewMaker(make_iap_view);
    TInterAppPrefs::SetWindowMaker(create_and_show_iap_window);
}

// No builder runs for an unknown name, and *view is then left untouched. On success the caller
// gets a new, unattached view.
status_t make_iap_view(const TIAPItem& item, BView** view, bool useDefault)
{
    std::string name = item.Name();
    BView* made = name == "AccKeyFormat" ? format_view(item, useDefault)
        : name == "FlatToolBar"          ? flat_view(item, useDefault)
        : name == "ZenvioUserName"       ? name_view(item, useDefault)
        : name == "ZenvioUserNumber"     ? number_view(item, useDefault)
                                         : nullptr;
    if (made == nullptr)
        return B_ERROR;
    *view = made;
    return B_OK;
}

} // namespace tovali
