#pragma once

#include <support/SupportDefs.h>

class BPath;

// Well-known folders. The user's home is $HOME; the user's settings folder is
// $XDG_CONFIG_HOME, else ~/.config.
enum directory_which {
    B_USER_DIRECTORY = 3000,
    B_USER_SETTINGS_DIRECTORY = 3006,
};

// The path of a well-known folder; with create, a missing folder is made with
// its parents.
status_t find_directory(directory_which which, BPath* path, bool create = false);
