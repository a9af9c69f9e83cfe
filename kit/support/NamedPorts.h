#pragma once

#include <string>
#include <vector>

namespace kit {

// The names of every live published port of every process of this user whose
// name starts with prefix, this process's own named ports included. The roster
// finds the running applications this way.
std::vector<std::string> list_named_ports(const char* prefix);

} // namespace kit
