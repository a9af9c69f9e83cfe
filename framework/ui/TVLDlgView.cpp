/*
 * Turns a key into an action on a control: Enter goes to a button, other characters to a recursive
 * search of the view tree by label. The first match ends the search, so child order decides
 * between controls whose labels share an initial.
 */
#include "framework/ui/TVLDlgView.h"

#include <cctype>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/InterfaceDefs.h>
#include <interface/MenuField.h>
#include <interface/RadioButton.h>
#include <interface/Window.h>

#include "framework/ui/ControlHelpers.h"

namespace {

// Only the label is lower-cased: 'c' matches "Cancel", while 'C' matches nothing. The cast keeps
// bytes above 127 from reaching tolower as negative numbers.
bool label_starts_with(const char* label, int32 rawChar)
{
    return label != nullptr && label[0] != '\0'
        && std::tolower(static_cast<unsigned char>(label[0])) == rawChar;
}

// The rule for one control whose label matched.
void apply_to(BControl* control)
{
    if (auto* button = dynamic_cast<BButton*>(control)) {
        tovali::click_button(button);
    } else if (dynamic_cast<BCheckBox*>(control) != nullptr) {
        control->MakeFocus();
        // The value changes before Invoke, so the message sent carries the new state.
        control->SetValue(control->Value() == 0 ? 1 : 0);
        control->Invoke();
    } else if (dynamic_cast<BRadioButton*>(control) != nullptr) {
        control->MakeFocus();
        control->SetValue(1);
        control->Invoke();
    } else {
        control->MakeFocus();
    }
}

} // namespace

TTVLDlgView::TTVLDlgView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : TTVLView(frame, name, resizingMode, flags)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

void TTVLDlgView::ShortCutDown(int32 rawChar, int32 key)
{
    if (rawChar != B_ENTER) {
        ApplyCharShortCut(this, rawChar, key);
        return;
    }
    BWindow* window = Window();
    if (window == nullptr)
        return;
    // A focused view that is not a button, or no focus at all, gives null here and selects the
    // default button.
    auto* focused = dynamic_cast<BButton*>(window->CurrentFocus());
    tovali::click_button(focused != nullptr ? focused : window->DefaultButton());
}

bool TTVLDlgView::ApplyCharShortCut(BView* parent, int32 rawChar, int32 key)
{
    for (int32 i = 0; i < parent->CountChildren(); i++) {
        BView* child = parent->ChildAt(i);
        auto* control = dynamic_cast<BControl*>(child);
        if (control != nullptr && label_starts_with(control->Label(), rawChar)) {
            apply_to(control);
            return true;
        }
        // A menu field is not a BControl, so it needs its own test.
        auto* field = dynamic_cast<BMenuField*>(child);
        if (field != nullptr && label_starts_with(field->Label(), rawChar)) {
            field->MakeFocus();
            return true;
        }
        // A child's own descendants are searched before its next sibling.
        if (ApplyCharShortCut(child, rawChar, key))
            return true;
    }
    return false;
}

void TTVLDlgView::SetTargetToThis(BView* view)
{
    if (auto* control = dynamic_cast<BControl*>(view))
        control->SetTarget(this);
    for (int32 i = 0; i < view->CountChildren(); i++)
        SetTargetToThis(view->ChildAt(i));
}
