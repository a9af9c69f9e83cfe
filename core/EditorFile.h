#pragma once

#include <string>

// The full path of the add-on file that holds the plug-in: the first image of
// this process whose path contains "gen_VorlaneE"; empty when none does.
std::string vorlane_editor_fname();

// The full path of the first image of this process whose path contains
// fragment; empty when none does.
std::string find_image_path(const char* fragment);
