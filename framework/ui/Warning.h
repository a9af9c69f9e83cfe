#pragma once

#include <string>

namespace tovali {

// Tells the user of a failure: the title, the text and the one button's label.
// Until the alert box exists, the warning goes to standard error, where the
// host's terminal shows it.
void show_warning(const std::string& title, const std::string& text,
    const std::string& button);

} // namespace tovali
