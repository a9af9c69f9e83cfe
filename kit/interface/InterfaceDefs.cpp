/*
 * Answers questions about input state and colour: the held modifier keys come from the display
 * backend, the interface colours from a fixed table, and shades of a colour from a linear mix with
 * white or black.
 */
#include <interface/InterfaceDefs.h>

#include <algorithm>
#include <interface/display/DisplayBackend.h>

namespace {

uint8 clamp_byte(float value)
{
    // Clamping comes first, so that adding a half rounds without leaving the byte range: 255.5
    // still truncates to 255.
    return uint8(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

} // namespace

uint32 modifiers()
{
    return kit::display().Modifiers();
}

rgb_color ui_color(color_which which)
{
    switch (which) {
    case B_PANEL_BACKGROUND_COLOR: return make_color(216, 216, 216);
    case B_MENU_BACKGROUND_COLOR: return make_color(216, 216, 216);
    case B_MENU_SELECTION_BACKGROUND_COLOR: return make_color(168, 168, 168);
    case B_WINDOW_TAB_COLOR: return make_color(255, 203, 0);
    case B_KEYBOARD_NAVIGATION_COLOR: return make_color(0, 0, 229);
    case B_DESKTOP_COLOR: return make_color(51, 102, 152);
    case B_DOCUMENT_BACKGROUND_COLOR: return make_color(255, 255, 255);
    case B_CONTROL_BACKGROUND_COLOR: return make_color(245, 245, 245);
    case B_CONTROL_BORDER_COLOR: return make_color(0, 0, 0);
    case B_CONTROL_HIGHLIGHT_COLOR: return make_color(102, 152, 203);
    case B_TOOL_TIP_BACKGROUND_COLOR: return make_color(255, 255, 204);
    case B_SUCCESS_COLOR: return make_color(0, 255, 0);
    case B_FAILURE_COLOR: return make_color(255, 0, 0);
    // Colours without a case, such as B_PANEL_TEXT_COLOR, come out black.
    default: return make_color(0, 0, 0);
    }
}

rgb_color tint_color(rgb_color color, float tint)
{
    // Below 1 mixes towards white, above 1 towards black, as the bevels expect.
    auto shade = [tint](uint8 c) {
        // With 216 and tint 0.59 this is 255 - 39 * 0.59 = 231.99, rounded to 232.
        if (tint < 1.0f)
            return clamp_byte(255 - (255 - c) * tint);
        // With 216 and tint 1.147 the factor is 0.853 and the result 184; tint 2 gives black.
        return clamp_byte(c * (2.0f - tint));
    };
    return make_color(shade(color.red), shade(color.green), shade(color.blue), color.alpha);
}
