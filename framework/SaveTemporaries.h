#pragma once

#include <string>

namespace tovali {

// The temporary files a save writes beside the file it replaces. Their names are
// hidden, tell which file they stand in for and which process made them, so that
// a later save can recognise what a killed one left behind.
namespace save_temporaries {

// A fresh temporary path for a save of the file leaf in folder by this process.
std::string path_for(const std::string& folder, const std::string& leaf);

// Removes the temporaries of leaf in folder, owned by this user, whose process
// no longer runs. Temporaries of running processes (this one's among them) are
// saves in progress and stay.
void remove_stale(const std::string& folder, const std::string& leaf);
// The same for the file at path.
void remove_stale(const std::string& path);

} // namespace save_temporaries
} // namespace tovali
