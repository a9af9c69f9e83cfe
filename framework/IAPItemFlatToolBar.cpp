/*
 * Holds one atomic flag, loaded from the item's file at construction and written back by SetValue,
 * while SetBool changes memory alone.
 */
#include "framework/IAPItemFlatToolBar.h"

#include <app/Message.h>

namespace tovali {

TIAPItemFlatToolBar::TIAPItemFlatToolBar() : TIAPItem("FlatToolBar")
{
    bool stored = kDefault;
    // Without a usable stored value this falls back on GetBool, which yields kDefault.
    LoadBool(&stored);
    fValue = stored;
}

status_t TIAPItemFlatToolBar::GetValue(BMessage* notice, bool useDefault) const
{
    bool value = kDefault;
    GetBool(&value, useDefault);
    AddDefaultInfo(notice);
    notice->AddBool(Name().c_str(), value);
    notice->what = kIAPChangeNotice;
    return B_OK;
}

status_t TIAPItemFlatToolBar::SetValue(const BMessage& notice)
{
    bool value = false;
    if (notice.FindBool(Name().c_str(), &value) != B_OK) {
        // A notice from the window has no field under the item's name; the first archived view is
        // then read as the check box, and any nonzero value means on.
        BMessage checkBox;
        if (notice.FindMessage("_views", 0, &checkBox) != B_OK)
            return B_ERROR;
        int32 controlValue = 0;
        checkBox.FindInt32("_val", &controlValue);
        value = controlValue != 0;
    }
    fValue = value;
    SaveBool(value);
    return B_OK;
}

status_t TIAPItemFlatToolBar::GetBool(bool* value, bool useDefault) const
{
    *value = useDefault ? kDefault : fValue.load();
    return B_OK;
}

status_t TIAPItemFlatToolBar::SetBool(bool value)
{
    fValue = value;
    return B_OK;
}

} // namespace tovali
