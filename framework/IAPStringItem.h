#pragma once

#include <mutex>

#include "framework/IAPItem.h"

namespace tovali {

// A common preference whose value is a text: kept under a lock, loaded from the
// item's file when made, stored at every SetString. Derived items say how a
// change notice carries the text.
class TIAPStringItem : public TIAPItem {
public:
    TIAPStringItem(const std::string& name, const std::string& defaultValue);

    status_t GetValue(BMessage* notice, bool useDefault) const override;
    status_t GetString(std::string* value, bool useDefault) const override;
    status_t SetString(const std::string& value) override;

protected:
    // Replaces the value in memory only.
    void KeepString(const std::string& value);

private:
    const std::string fDefault;
    mutable std::mutex fLock;
    std::string fValue;
};

// The text of the inner text view of the text field at index in a notice's
// archived configuration view ("_views"[index], then its first child's "_text").
bool find_archived_field_text(const BMessage& notice, int32 index, std::string* text);

} // namespace tovali
