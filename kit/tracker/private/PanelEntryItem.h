#pragma once

#include <string>
#include <interface/StringItem.h>

namespace kit {

// A row of a file panel: an entry's name as shown (folders marked with a
// trailing "/"), and the name as the file system has it, which is what opens.
class PanelEntryItem : public BStringItem {
public:
    PanelEntryItem(const std::string& name, bool isFolder);

    const std::string& Name() const { return fName; }
    bool IsFolder() const { return fIsFolder; }

private:
    std::string fName;
    bool fIsFolder;
};

} // namespace kit
