#pragma once

#include <interface/Font.h>

#include "plugin/core/Pref.h"

// The font the shared preferences name: family, size and anti-aliasing.
BFont prefs_font(const TPref& prefs);
