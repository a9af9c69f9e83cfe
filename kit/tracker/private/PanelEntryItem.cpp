/*
 * Builds a row whose text is made displayable, so different names can look alike.
 */
#include <tracker/private/PanelEntryItem.h>

#include <tracker/private/FolderListing.h>

namespace kit {

PanelEntryItem::PanelEntryItem(const std::string& name, bool isFolder)
    : BStringItem((displayable_name(name) + (isFolder ? "/" : "")).c_str()), fName(name),
      fIsFolder(isFolder)
{
}

} // namespace kit
