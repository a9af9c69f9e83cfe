#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// The large icon stored in the resources of a program or add-on file, as
// 32 x 32 pixels of alpha, red, green and blue (alpha in the top byte, as
// desktops take window icons); empty when the file has none.
std::vector<uint32> icon_of_file(const std::string& path);

// The file holding the code at an address (a class's type information, say):
// the program or the add-on that defines it; "" when it is not found.
std::string file_of_code(const void* address);
// The running program's own file.
std::string program_file();

} // namespace kit
