/*
 * Supplies the accelerator format item, whose SetValue updates memory for any valid notice but
 * writes the file only in the sending application.
 */
#include "framework/IAPItemAccKeyFormat.h"

#include <app/Message.h>

namespace tovali {

TIAPItemAccKeyFormat::TIAPItemAccKeyFormat() : TIAPStringItem("AccKeyFormat", "a) ")
{
}

status_t TIAPItemAccKeyFormat::SetValue(const BMessage& notice)
{
    std::string format;
    if (notice.FindString(Name().c_str(), &format) != B_OK)
        return B_ERROR;
    KeepString(format);
    if (IsFromThisApp(notice))
        SaveString(format);
    return B_OK;
}

} // namespace tovali
