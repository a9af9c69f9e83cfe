/*
 * Supplies a text item that takes its value directly or from an archived text field, then keeps
 * and stores it through SetString.
 */
#include "framework/IAPItemZenvioUserName.h"

#include <app/Message.h>

namespace tovali {

TIAPItemZenvioUserName::TIAPItemZenvioUserName() : TIAPStringItem("ZenvioUserName", "")
{
}

status_t TIAPItemZenvioUserName::SetValue(const BMessage& notice)
{
    std::string name;
    if (notice.FindString(Name().c_str(), &name) != B_OK
        && !find_archived_field_text(notice, 0, &name))
        return B_ERROR;
    return SetString(name);
}

} // namespace tovali
