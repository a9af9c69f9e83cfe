#pragma once

#include <string>

namespace kit::kernel {

// The folder where this user's running programs publish what the others look
// up (ports, the list of running applications): $XDG_RUNTIME_DIR when it is set,
// else kit-UID in $TMPDIR (/tmp when unset). A kit-UID there that is not a real
// folder of this user closed to others (another user made it first, say) is
// refused, with a message naming it on standard error, and a private folder is
// used instead: kit-UID in $XDG_CACHE_HOME (~/.cache when unset), which every
// program of the user finds the same way. Empty when no folder can be had.
std::string runtime_folder();

// Makes path a folder that only this user can enter, or takes the one there when
// it already is one; false for anything else (a link, another user's folder, a
// folder open to others).
bool make_private_folder(const std::string& path);

} // namespace kit::kernel
