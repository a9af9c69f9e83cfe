#include "editor/EditViewAppearance.h"

#include <interface/View.h>

#include "core/Pref.h"
#include "core/VorlaneShared.h"

EditViewAppearance edit_view_appearance(const BView* owner)
{
    EditViewAppearance appearance;
    owner->GetFont(&appearance.font);
    // A family that is not installed keeps its name; the renderer falls back
    // glyph by glyph to fonts that have them.
    appearance.font.SetFamilyAndFace(gPref->fontFamily, B_REGULAR_FACE);
    appearance.font.SetSize(gPref->fontSize);
    appearance.font.SetFlags(gPref->antiAlias ? B_FORCE_ANTIALIASING : B_DISABLE_ANTIALIASING);
    appearance.background = gPref->backgroundColor;
    appearance.text = gPref->lyricsColor;
    return appearance;
}
