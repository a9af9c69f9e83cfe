#pragma once

#include <interface/Font.h>

#include "core/Pref.h"

// The font the shared preferences name: family, size and anti-aliasing.
BFont prefs_font(const TPref& prefs);
