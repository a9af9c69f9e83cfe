/*
 * Builds a preferences object with the application signature and four items. The caller receives
 * it as a plain pointer; gIAP starts null and is not set by the function.
 */
#include "plugin/core/CommonPrefs.h"

#include "framework/IAPItemAccKeyFormat.h"
#include "framework/IAPItemFlatToolBar.h"
#include "framework/IAPItemZenvioUserName.h"
#include "framework/IAPItemZenvioUserNumber.h"
#include "framework/InterAppPrefs.h"
#include "plugin/core/AppConstants.h"

tovali::TInterAppPrefs* gIAP = nullptr;

tovali::TInterAppPrefs* new_common_prefs()
{
    auto* prefs = new tovali::TInterAppPrefs();
    prefs->SetAppSignatureRef(gAppSignature);
    prefs->AddItem(new tovali::TIAPItemAccKeyFormat());
    prefs->AddItem(new tovali::TIAPItemFlatToolBar());
    prefs->AddItem(new tovali::TIAPItemZenvioUserName());
    prefs->AddItem(new tovali::TIAPItemZenvioUserNumber());
    return prefs;
}
