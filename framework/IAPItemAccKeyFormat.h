#pragma once

#include "framework/IAPStringItem.h"

namespace tovali {

// "AccKeyFormat": how an accelerator letter is put into a label (see
// merge_accelerator_key); "a" stands for the letter. Default "a) ".
class TIAPItemAccKeyFormat : public TIAPStringItem {
public:
    TIAPItemAccKeyFormat();

    // Takes the format under the item's name (required); only the application
    // that sent the notice stores it, the others keep it in memory.
    status_t SetValue(const BMessage& notice) override;
};

} // namespace tovali
