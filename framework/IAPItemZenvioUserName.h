#pragma once

#include "framework/IAPStringItem.h"

namespace tovali {

// "ZenvioUserName": the user's name, shown in About windows. Default empty.
class TIAPItemZenvioUserName : public TIAPStringItem {
public:
    TIAPItemZenvioUserName();

    // Takes the name under the item's name or, from the window, the text of the
    // archived text field; stores it.
    status_t SetValue(const BMessage& notice) override;
};

} // namespace tovali
