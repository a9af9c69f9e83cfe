#pragma once

#include <string>

namespace tovali {

// Tells the user of a failure in a warning alert titled "Title": the caption,
// a blank line and the text, with one button that answers to Enter and to the
// lower-cased first letter of its label. Waits until the user answers.
void show_warning(const std::string& caption, const std::string& text,
    const std::string& button);

} // namespace tovali
