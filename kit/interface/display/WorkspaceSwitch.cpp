/*
 * Builds the notices for one window in order, leaving before arriving, and delivers nothing
 * itself.
 */
#include <interface/display/WorkspaceSwitch.h>

#include <support/OS.h>

namespace kit {

std::vector<DisplayEvent> workspace_switch_events(uint32 workspaces, int32 previous, int32 now)
{
    std::vector<DisplayEvent> events;
    if (previous == now)
        return events;
    for (int32 workspace : {previous, now}) {
        // The range check comes first because shifting by a negative count or by 32 is undefined.
        // With workspaces 0b01, a switch from 0 to 1 gives only the notice with active false.
        if (workspace < 0 || workspace >= 32 || (workspaces & (1u << workspace)) == 0)
            continue;
        DisplayEvent event;
        event.kind = DisplayEvent::Kind::WorkspaceActivated;
        event.when = system_time();
        event.workspace = workspace;
        event.active = workspace == now;
        events.push_back(event);
    }
    return events;
}

} // namespace kit
