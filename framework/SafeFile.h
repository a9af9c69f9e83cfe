#pragma once

#include <string_view>
#include <support/SupportDefs.h>

namespace tovali {

// Replaces the contents of the file at path (a link is followed to the file it
// names) with bytes, without ever leaving a partly written file: the bytes go to
// a new file beside it, which then takes its place. The new file keeps the old
// one's attributes (its type among them) and permissions; a file that had no
// type, or did not exist, gets defaultType when one is given. On failure the old file is left as it was.
status_t replace_file(const char* path, std::string_view bytes, const char* defaultType = nullptr);

// The same for the program's own state (settings, history, exit state): a file
// that did not exist yet is made readable by this user alone, since others have
// no business knowing which files the user edits.
status_t replace_state_file(const char* path, std::string_view bytes);

} // namespace tovali
