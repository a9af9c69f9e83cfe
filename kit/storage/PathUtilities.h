#pragma once

#include <string>
#include <support/SupportDefs.h>

namespace kit {

// The absolute form of path without ".", ".." and repeated or trailing slashes,
// relative paths taken from the current folder. Works on the text alone: links
// are not looked at. False for an empty path or one the current folder cannot
// complete.
bool normalize_path(const char* path, std::string* normalized);

// Splits a normalized path into its folder and its last component; the folder of
// "/x" is "/", and "/" has the folder "/" and an empty leaf.
void split_path(const std::string& path, std::string* folder, std::string* leaf);

// path + "/" + leaf, without doubling the slash after "/".
std::string join_path(const std::string& folder, const std::string& leaf);

// The canonical path of an existing folder (links resolved), or a status code.
status_t canonical_folder(const std::string& folder, std::string* canonical);

// The platform's status code for an errno value.
status_t status_for_errno(int error);

} // namespace kit
