/*
 * Chooses the process's one display on first use and keeps it until the process ends; when its
 * connection goes, turns that into an ordinary application quit.
 */
#include <interface/display/DisplayBackend.h>

#include <app/AppDefs.h>
#include <app/Application.h>
#include <cstdlib>
#include <cstring>
#include <interface/Alert.h>
#include <interface/display/headless/HeadlessDisplay.h>
#include <interface/display/x11/X11Display.h>
#include "support/private/NeverDestroyed.h"

namespace kit {

namespace {

std::unique_ptr<DisplayBackend> open_display()
{
    const char* wanted = std::getenv("KIT_DISPLAY");
    const char* server = std::getenv("DISPLAY");
    // An empty KIT_DISPLAY counts as unset, but any other value, such as "x11", tries X11 even
    // without DISPLAY.
    bool headless = (wanted != nullptr && std::strcmp(wanted, "headless") == 0)
        || ((wanted == nullptr || wanted[0] == '\0') && (server == nullptr || server[0] == '\0'));
    if (!headless) {
        if (std::unique_ptr<X11Display> x11 = X11Display::Open())
            return x11;
    }
    return std::make_unique<HeadlessDisplay>();
}

} // namespace

DisplayBackend& display()
{
    // Windows of other threads may still talk to it while the process ends.
    static NeverDestroyed<std::unique_ptr<DisplayBackend>> sDisplay(open_display());
    // The first star unwraps the NeverDestroyed, the second the unique_ptr.
    return **sDisplay;
}

void display_connection_lost()
{
    // Must precede the quit request, whose handling may raise alerts nobody could answer.
    begin_unasked_alerts();
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
}

} // namespace kit
