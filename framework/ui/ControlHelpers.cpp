/*
 * Plays a button click and sizes controls from the measured width of their text. A text control or
 * menu field keeps its own width and only has its divider moved to just behind the label; the
 * others are resized through fit_width, which keeps their height.
 */
#include "framework/ui/ControlHelpers.h"

#include <cmath>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/MenuField.h>
#include <interface/RadioButton.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <support/OS.h>

namespace tovali {

namespace {

constexpr bigtime_t kPressedTime = 50000;
constexpr float kLabelMargin = 2;
// Room for the box or the dot in front of the label.
constexpr float kMarkMargin = 22;

void fit_width(BView* view, float width)
{
    view->ResizeTo(std::ceil(width), view->Bounds().Height());
}

void show_value(BButton* button, int32 value)
{
    button->SetValue(value);
    // Draws at once: click_button sleeps on this thread next, and the pressed look would otherwise
    // not appear in time.
    if (button->Window() != nullptr)
        button->Window()->UpdateIfNeeded();
}

} // namespace

void click_button(BButton* button)
{
    if (button == nullptr)
        return;
    show_value(button, 1);
    snooze(kPressedTime);
    show_value(button, 0);
    button->Invoke();
}

void adjust_txtctrl_width(BTextControl* control)
{
    control->SetDivider(std::ceil(control->StringWidth(control->Label())) + kLabelMargin);
}

void adjust_mfield_width(BMenuField* field)
{
    field->SetDivider(std::ceil(field->StringWidth(field->Label())) + kLabelMargin);
}

void adjust_strview_width(BStringView* view)
{
    fit_width(view, std::ceil(view->StringWidth(view->Text())) + kLabelMargin);
}

void adjust_button_width(BButton* button)
{
    float width = 0, height = 0;
    // Only the width is used; the preferred height is dropped.
    button->GetPreferredSize(&width, &height);
    fit_width(button, width);
}

void adjust_cbox_width(BCheckBox* box)
{
    // A label 40.3 wide rounds up to 41 and gives 63 with the mark.
    fit_width(box, std::ceil(box->StringWidth(box->Label())) + kMarkMargin);
}

void adjust_rbutton_width(BRadioButton* button)
{
    fit_width(button, std::ceil(button->StringWidth(button->Label())) + kMarkMargin);
}

} // namespace tovali
