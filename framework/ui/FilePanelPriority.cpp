/*
 * Sets the priority of the panel's window thread; true means only that a panel was given.
 */
#include "framework/ui/FilePanelPriority.h"

#include <interface/Window.h>
#include <support/OS.h>
#include <tracker/FilePanel.h>

namespace tovali {

bool set_file_panel_priority(BFilePanel* panel, int32 priority)
{
    if (panel == nullptr)
        return false;
    set_thread_priority(panel->Window()->Thread(), priority);
    return true;
}

} // namespace tovali
