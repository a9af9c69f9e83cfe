#pragma once

namespace tovali {
class TInterAppPrefs;
}

// The common preferences shared with the maker's other applications.
extern tovali::TInterAppPrefs* gIAP;

// A new manager with the plug-in's signature and its four items, in order.
tovali::TInterAppPrefs* new_common_prefs();
