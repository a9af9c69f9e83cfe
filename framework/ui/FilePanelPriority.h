#pragma once

#include <support/SupportDefs.h>

class BFilePanel;

namespace tovali {

// Sets the priority of the thread that runs the panel's window: raised while
// the panel is in use, lowered once it is put away. False for a null panel.
bool set_file_panel_priority(BFilePanel* panel, int32 priority);

} // namespace tovali
