#pragma once

#include <string_view>
#include <support/SupportDefs.h>

namespace tovali {

// Replaces the contents of the file at path (a link is followed to the file it
// names) with bytes, without ever leaving a partly written file: the bytes go to
// a new file beside it, which then takes its place. The new file keeps the old
// one's type and permissions; a file that had no type, or did not exist, gets
// defaultType when one is given. On failure the old file is left as it was.
status_t replace_file(const char* path, std::string_view bytes, const char* defaultType = nullptr);

} // namespace tovali
