#pragma once

#include <vector>
#include <interface/display/DisplayEvent.h>

namespace kit {

// The notices a window on the given workspaces (one bit each) gets when the
// display switches from one workspace to another: that it left the old one,
// that it came to the new one, each only when the window is on it.
std::vector<DisplayEvent> workspace_switch_events(uint32 workspaces, int32 previous, int32 now);

} // namespace kit
