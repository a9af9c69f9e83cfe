#pragma once

#include <string>

#include "PrivateHome.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"

namespace bench {

// A private home, so that the editor's player client never meets a player of the
// user's, and the process-wide settings the edit views read, with the built-in
// language table from this file. Returns the home.
inline std::string use_editor_globals(const char* prefix, const char* builtInLanguage)
{
    std::string home = use_private_home(prefix);
    gPref = new TPref();
    gLLT = new TLLT();
    gLLT->Load(builtInLanguage);
    gExitState = new TExitState();
    gIAP = new_common_prefs();
    return home;
}

} // namespace bench
