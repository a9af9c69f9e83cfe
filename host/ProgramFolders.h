#pragma once

#include <string>
#include <vector>

// Where the player finds what it was installed with, from the folder of its own
// program file, so that the installation can be moved as a whole: add-ons in
// ../lib/orbeat/add-ons and data in ../share/orbeat beside bin/. The build tree
// keeps the same layout around the program it builds.
namespace program_folders {

// The folder holding the running program's file; empty when it cannot be found.
std::string program_folder();

// The folders data is looked for in, first found first: ../share/orbeat beside
// the program, then orbeat in each folder of $XDG_DATA_DIRS (/usr/local/share
// and /usr/share when unset).
std::vector<std::string> data_folders();

// The first file of that relative name in the data folders; empty when none has it.
std::string find_data_file(const std::string& name);

// The add-on folder of the installation: ../lib/orbeat/add-ons beside the program.
std::string installed_addon_folder();

// Folders separated by ":", empty ones left out.
std::vector<std::string> split_folder_list(const std::string& list);

} // namespace program_folders
