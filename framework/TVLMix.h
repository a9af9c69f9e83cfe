#pragma once

#include <string>
#include <support/SupportDefs.h>

class BEntry;
class BMessage;
struct entry_ref;

namespace tovali {

// The base folder of a relative name for get_entry.
enum TBaseDir {
    // The caller's sub-folder itself, relative to the current folder unless
    // absolute; not created.
    BASE_DIR_GIVEN = 0,
    // The folder of the running application's file plus the sub-folder; created.
    BASE_DIR_APP = 1,
    // The user's settings folder, then "TOVALI", then the sub-folder; created.
    BASE_DIR_SETTINGS = 2,
};

// The maker's folder inside the user's settings folder.
constexpr const char* kMakerFolder = "TOVALI";

// Sets file to the entry of name under base and subFolder (null for none); an
// absolute name is taken as it stands whatever the base. False for an empty
// name or a folder that cannot be found or made. The file itself is never made.
bool get_entry(const char* name, BEntry* file, TBaseDir base, const char* subFolder);

// The file a save panel's request names: "name" in the folder "directory". False,
// and ref untouched, when the request lacks either field or the folder cannot be
// found.
bool get_save_ref(const BMessage* request, entry_ref* ref);

// The path of ref, links not followed; empty when it cannot be resolved.
std::string path_for_ref(const entry_ref& ref);

double abs(double value);

} // namespace tovali
