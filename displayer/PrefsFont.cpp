/*
 * Builds a BFont from preferences; only switched-off anti-aliasing needs a flag.
 */
#include "displayer/PrefsFont.h"

BFont prefs_font(const TPref& prefs)
{
    BFont font;
    font.SetFamilyAndStyle(prefs.fontFamily, nullptr);
    font.SetSize(prefs.fontSize);
    if (!prefs.antiAlias)
        font.SetFlags(B_DISABLE_ANTIALIASING);
    return font;
}
