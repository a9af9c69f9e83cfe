#include "framework/ui/Alerts.h"

#include <cctype>
#include <interface/Alert.h>
#include <interface/Button.h>
#include <mutex>
#include <string>

#include "framework/LLT.h"

namespace tovali {

namespace {

// The window manager shows an alert's title in its title bar: the add-on's
// name, set as it loads.
std::mutex sTitleLock;
std::string sAlertTitle = "Title";

std::string alert_title()
{
    std::lock_guard<std::mutex> lock(sTitleLock);
    return sAlertTitle;
}
constexpr const char* kDefaultLabel = "ＯＫ";

std::string alert_text(const char* caption, const char* text)
{
    return std::string(caption != nullptr ? caption : "") + "\n\n" + (text != nullptr ? text : "");
}

// The key a label answers to: its first byte, lower-cased, unless the label
// starts with a multi-byte character.
char letter_of(const char* label)
{
    unsigned char first = static_cast<unsigned char>(label[0]);
    return first != 0 && first < 0x80 ? char(std::tolower(first)) : 0;
}

// A language table whose debugging switch is on names a missing key here. Every
// program that shows alerts links this file, so the table finds it installed.
void alert_missing_key(const char* key)
{
    show_msg("TLLT::Text", key, "OK", B_STOP_ALERT);
}

[[maybe_unused]] const bool sMissingKeyAlertInstalled =
    (TLLT::SetMissingKeyAlert(alert_missing_key), true);

} // namespace

int32 show_alert(const char* caption, const char* text, const char* button0,
    const char* button1, const char* button2, int32 escapeIndex, alert_type type)
{
    std::string whole = alert_text(caption, text);
    auto* alert = new BAlert(alert_title().c_str(), whole.c_str(), button0, button1, button2,
        B_WIDTH_AS_USUAL, type);
    for (int32 i = 0; i < alert->CountButtons(); i++) {
        if (i == escapeIndex)
            alert->SetShortcut(i, B_ESCAPE);
        else if (char letter = letter_of(alert->ButtonAt(i)->Label()); letter != 0)
            alert->SetShortcut(i, letter);
    }
    return alert->Go();
}

// The one button answers to its letter as well as to Enter, since the labels
// given here carry the user's accelerator letter first.
int32 show_msg(const char* caption, const char* text, const char* label, alert_type type)
{
    show_alert(caption, text, label != nullptr ? label : kDefaultLabel, nullptr, nullptr, -1, type);
    return 0;
}

void set_alert_title(const char* title)
{
    std::lock_guard<std::mutex> lock(sTitleLock);
    sAlertTitle = title != nullptr ? title : "";
}

} // namespace tovali
