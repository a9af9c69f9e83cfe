#pragma once

#include <string>
#include <vector>
#include <support/SupportDefs.h>

namespace kit {

// One named field of a message: its type and its items in the order added.
// Every item is kept in its flattened byte form. A std::string always holds a NUL
// after its bytes, so a string item handed out by FindString is terminated even
// when it was added as raw data without one.
struct MessageField {
    std::string name;
    type_code type = 0;
    bool fixedSize = true;
    std::vector<std::string> items;
};

// The byte size of an item of a type whose items all have one size, or 0 when the
// type's items may differ in size (strings, messages, references, raw data).
size_t fixed_item_size(type_code type);

} // namespace kit
