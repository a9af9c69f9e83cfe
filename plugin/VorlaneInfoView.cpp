#include "plugin/VorlaneInfoView.h"

#include <interface/Bitmap.h>
#include <storage/File.h>
#include <storage/NodeInfo.h>

TVorlaneInfoView::TVorlaneInfoView(BRect frame, const std::string& addOnPath)
    : TAppInfoView(frame)
{
    auto icon = std::make_unique<BBitmap>(BRect(0, 0, 31, 31), B_CMAP8);
    BFile file(addOnPath.c_str(), B_READ_ONLY);
    // An unreadable file or one without an icon shows none, rather than the
    // host's icon or an unfilled bitmap.
    bool found = BNodeInfo(&file).GetIcon(icon.get(), B_LARGE_ICON) == B_OK;
    SetIcon(found ? std::move(icon) : nullptr);
}
