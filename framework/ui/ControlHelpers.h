#pragma once

class BButton;
class BCheckBox;
class BMenuField;
class BRadioButton;
class BStringView;
class BTextControl;

namespace tovali {

// Acts as the user clicking the button: shown pressed, 50 ms, shown released,
// then invoked. Nothing for a null button. On the button's window's thread.
void click_button(BButton* button);

// Fit a control to its label or text, rounded up to whole pixels.
void adjust_txtctrl_width(BTextControl* control);
void adjust_mfield_width(BMenuField* field);
void adjust_strview_width(BStringView* view);
void adjust_button_width(BButton* button);
void adjust_cbox_width(BCheckBox* box);
void adjust_rbutton_width(BRadioButton* button);

} // namespace tovali
