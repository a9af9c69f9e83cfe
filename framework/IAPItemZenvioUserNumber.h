#pragma once

#include "framework/IAPStringItem.h"

namespace tovali {

// "ZenvioUserNumber": the user number, ten characters edited as two halves of
// five. Default empty.
class TIAPItemZenvioUserNumber : public TIAPStringItem {
public:
    static constexpr size_t kHalfLength = 5;

    TIAPItemZenvioUserNumber();

    // Takes the number under the item's name or, from the window, the texts of
    // the two archived fields, each cut to its first five characters; stores it.
    status_t SetValue(const BMessage& notice) override;

    // The first or the second half of a number, counted in characters.
    static std::string Half(const std::string& number, int half);
};

} // namespace tovali
