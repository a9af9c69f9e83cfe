#pragma once

#include <string>
#include <support/SupportDefs.h>

namespace tovali {

// Hands the help document to the desktop's preferred application: file as it
// stands when absolute, else beside the running program. A file that
// does not exist, or an opener that cannot be started, is reported to the user
// as title, with prefix followed by the path; the result is then the error. An
// opener that is running already counts as success.
status_t show_help(const std::string& file, const std::string& title, const std::string& prefix);

// The same for a web address.
status_t show_url(const std::string& url, const std::string& title, const std::string& prefix);

} // namespace tovali
