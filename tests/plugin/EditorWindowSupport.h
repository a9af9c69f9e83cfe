#pragma once

#include <string>

class BMenu;

namespace test {

// The label of the marked item in the menu or its sub-menus; empty when none.
std::string marked_in(BMenu* menu);

// A copy of the editor add-on whose English language file the test may edit.
std::string private_editor();

// Writes the exit state of an earlier run, so that the editor does not open
// the playing song's lyrics by itself in place of those a test opens.
void as_after_a_first_run();

// Replaces every match of the pattern in a text file.
void replace_in_file(const std::string& path, const std::string& pattern, const std::string& with);

} // namespace test
