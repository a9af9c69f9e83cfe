#pragma once

#include <atomic>

#include "framework/IAPItem.h"

namespace tovali {

// "FlatToolBar": whether tool bars are drawn flat. Default true.
class TIAPItemFlatToolBar : public TIAPItem {
public:
    TIAPItemFlatToolBar();

    status_t GetValue(BMessage* notice, bool useDefault) const override;
    // Takes the value under the item's name or, from the window, the archived
    // check box's value ("_val", missing counts as off); stores it.
    status_t SetValue(const BMessage& notice) override;
    status_t GetBool(bool* value, bool useDefault) const override;
    // In memory only.
    status_t SetBool(bool value) override;

private:
    static constexpr bool kDefault = true;
    std::atomic<bool> fValue{kDefault};
};

} // namespace tovali
