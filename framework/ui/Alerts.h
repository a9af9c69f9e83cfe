#pragma once

#include <interface/InterfaceDefs.h>
#include <support/SupportDefs.h>

namespace tovali {

// Asks the user: the caption, an empty line and the text, with up to three
// buttons (button1 and button2 may be null). The button at escapeIndex answers
// to Escape; every other one to the first letter of its label, lower-cased, when
// that is a single-byte character. Waits for the answer and returns the index
// of the chosen button.
int32 show_alert(const char* caption, const char* text, const char* button0,
    const char* button1, const char* button2, int32 escapeIndex, alert_type type);

// Tells the user: the caption, an empty line and the text, with one button
// ("ＯＫ" when label is null) that answers to Enter and, as the buttons of
// show_alert do, to the first letter of its label. Waits until it is answered;
// returns 0.
int32 show_msg(const char* caption, const char* text, const char* label, alert_type type);

// The title the desktop shows for the alerts of this add-on: its name. Until
// it is set, "Title".
void set_alert_title(const char* title);

} // namespace tovali
