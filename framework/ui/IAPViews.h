#pragma once

#include <support/SupportDefs.h>

class BView;

namespace tovali {

class TIAPItem;

// Installs the builders of the common preferences' editing views and of their
// shared window into the common preferences; an application that shows the
// common-preferences window calls it once.
void install_iap_ui();

// The editing view of one of the four common preferences, named after the
// item, its control sending a control change ('ictc'). -1 for another item.
status_t make_iap_view(const TIAPItem& item, BView** view, bool useDefault);

} // namespace tovali
