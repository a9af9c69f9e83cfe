/*
 * Creates the common preferences manager, giving it the signature before its items; the caller
 * keeps it.
 */
#include "core/CommonPrefs.h"

#include "framework/InterAppPrefs.h"
#include "core/AppConstants.h"

tovali::TInterAppPrefs* gIAP = nullptr;

tovali::TInterAppPrefs* new_common_prefs()
{
    auto* prefs = new tovali::TInterAppPrefs();
    prefs->SetAppSignatureRef(gAppSignature);
    tovali::add_common_items(prefs);
    return prefs;
}
