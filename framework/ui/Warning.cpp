#include "framework/ui/Warning.h"

#include <cctype>
#include <interface/Alert.h>

namespace tovali {

void show_warning(const std::string& caption, const std::string& text, const std::string& button)
{
    std::string message = caption + "\n\n" + text;
    auto* alert = new BAlert("Title", message.c_str(), button.c_str(), nullptr, nullptr,
        B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    // A label that starts with a multi-byte character gets no key of its own.
    unsigned char first = button.empty() ? 0 : static_cast<unsigned char>(button[0]);
    if (first != 0 && first < 0x80)
        alert->SetShortcut(0, char(std::tolower(first)));
    alert->Go();
}

} // namespace tovali
