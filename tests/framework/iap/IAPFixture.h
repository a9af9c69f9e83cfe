#pragma once

#include <memory>
#include <string>

#include "framework/InterAppPrefs.h"

namespace iaptest {

// A manager with the four common preferences, as an application makes it.
std::unique_ptr<tovali::TInterAppPrefs> make_prefs(const char* signature);

// The path of an item's file in the maker's shared settings folder.
std::string item_file(const std::string& name);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);

} // namespace iaptest
