#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// One entry of a folder as a file panel lists it: the name as the file system
// has it (any bytes, not only UTF-8) and whether it is a folder (links to
// folders count as folders).
struct PanelEntry {
    std::string name;
    bool isFolder = false;
};

// The folder's entries without the hidden ones (names starting with "."),
// folders first, each group in panel order. A folder that cannot be read gives
// its error and no entries.
status_t read_folder(const std::string& path, std::vector<PanelEntry>* entries);

// Panel order: by code point, with Latin letters case-folded, so "apple" and
// "Apple" sit together and Japanese names follow their code points; bytes that
// are not UTF-8 sort after all text. Ties fall back to the bytes.
bool panel_name_less(const std::string& a, const std::string& b);

// Whether the name begins with the prefix, Latin case folded as in panel order.
bool panel_name_starts_with(const std::string& name, const std::string& prefix);

// The name as it can be shown: every byte that is not part of well-formed UTF-8
// becomes U+FFFD.
std::string displayable_name(const std::string& name);

} // namespace kit
