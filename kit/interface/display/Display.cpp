#include <interface/display/DisplayBackend.h>

#include <cstdlib>
#include <cstring>
#include <interface/display/headless/HeadlessDisplay.h>

namespace kit {

namespace {

std::unique_ptr<DisplayBackend> open_display()
{
    return std::make_unique<HeadlessDisplay>();
}

} // namespace

DisplayBackend& display()
{
    // Never destroyed: windows of other threads may still talk to it while the
    // process ends.
    static DisplayBackend* sDisplay = open_display().release();
    return *sDisplay;
}

} // namespace kit
