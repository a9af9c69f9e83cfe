#pragma once

#include <interface/Font.h>
#include <interface/GraphicsDefs.h>

class BView;

// The look both edit views take from the shared preferences: the owner's font
// with the preferred family, size and anti-aliasing, and the colours.
struct EditViewAppearance {
    BFont font;
    rgb_color background;
    rgb_color text;
};

EditViewAppearance edit_view_appearance(const BView* owner);
