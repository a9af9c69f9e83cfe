/*
 * Launches a document or address through the roster and passes the outcome to report, which turns
 * an already running opener into B_OK and shows an alert for other errors.
 */
#include "framework/ui/ShowDocument.h"

#include <app/Roster.h>
#include <storage/Entry.h>
#include <storage/Path.h>
#include <support/Errors.h>

#include "framework/TVLMix.h"
#include "framework/ui/Alerts.h"

namespace tovali {

namespace {

constexpr const char* kUnderstand = "ＯＫ";

// An opener that is already running has been handed the document all the same.
status_t report(status_t result, const std::string& title, const std::string& prefix,
    const std::string& what)
{
    if (result == B_OK || result == B_ALREADY_RUNNING)
        return B_OK;
    show_msg(title.c_str(), (prefix + what).c_str(), kUnderstand, B_WARNING_ALERT);
    return result;
}

} // namespace

status_t show_help(const std::string& file, const std::string& title, const std::string& prefix)
{
    BEntry entry;
    BPath path;
    // A name that cannot be resolved is reported as given; after this the full path is shown
    // instead.
    if (!get_entry(file.c_str(), &entry, BASE_DIR_APP, nullptr) || entry.GetPath(&path) != B_OK)
        return report(B_ENTRY_NOT_FOUND, title, prefix, file);
    // True follows a symbolic link, so the file it points to is checked and launched.
    BEntry document(path.Path(), true);
    entry_ref ref;
    status_t result = B_ENTRY_NOT_FOUND;
    if (document.Exists() && document.GetRef(&ref) == B_OK)
        result = be_roster->Launch(&ref);
    return report(result, title, prefix, path.Path());
}

status_t show_url(const std::string& url, const std::string& title, const std::string& prefix)
{
    const char* args[] = {url.c_str()};
    // An empty address is refused before the launch; otherwise it is the sole argument of the
    // preferred text/html application.
    status_t result = url.empty() ? B_BAD_VALUE : be_roster->Launch("text/html", 1, args);
    return report(result, title, prefix, url);
}

} // namespace tovali
