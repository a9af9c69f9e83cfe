/*
 * Keeps a text preference in memory under a mutex and mirrors it to the item's file. Construction
 * starts from the default and then tries the file; SetString changes memory first and writes the
 * file once the lock is released.
 */
#include "framework/IAPStringItem.h"

#include <app/Message.h>

namespace tovali {

TIAPStringItem::TIAPStringItem(const std::string& name, const std::string& defaultValue)
    : TIAPItem(name), fDefault(defaultValue), fValue(defaultValue)
{
    std::string stored;
    // The fallback inside LoadString ends in this class's GetString, which reads fDefault, so the
    // default must be set before this call.
    if (LoadString(&stored) == B_OK)
        fValue = stored;
}

status_t TIAPStringItem::GetValue(BMessage* notice, bool useDefault) const
{
    std::string value;
    GetString(&value, useDefault);
    AddDefaultInfo(notice);
    notice->AddString(Name().c_str(), value.c_str());
    notice->what = kIAPChangeNotice;
    return B_OK;
}

status_t TIAPStringItem::GetString(std::string* value, bool useDefault) const
{
    // fDefault is const and needs no lock.
    if (useDefault) {
        *value = fDefault;
        return B_OK;
    }
    std::lock_guard lock(fLock);
    *value = fValue;
    return B_OK;
}

status_t TIAPStringItem::SetString(const std::string& value)
{
    KeepString(value);
    SaveString(value);
    return B_OK;
}

void TIAPStringItem::KeepString(const std::string& value)
{
    std::lock_guard lock(fLock);
    fValue = value;
}

bool find_archived_field_text(const BMessage& notice, int32 index, std::string* text)
{
    BMessage field;
    BMessage inner;
    return notice.FindMessage("_views", index, &field) == B_OK
        && field.FindMessage("_views", 0, &inner) == B_OK
        && inner.FindString("_text", text) == B_OK;
}

} // namespace tovali
