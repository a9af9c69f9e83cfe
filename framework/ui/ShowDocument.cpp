#include "framework/ui/ShowDocument.h"

#include <app/Roster.h>
#include <storage/Entry.h>
#include <support/Errors.h>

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

status_t show_help(const std::string& path, const std::string& title, const std::string& prefix)
{
    BEntry entry(path.c_str(), true);
    entry_ref ref;
    status_t result = B_ENTRY_NOT_FOUND;
    if (!path.empty() && entry.Exists() && entry.GetRef(&ref) == B_OK)
        result = be_roster->Launch(&ref);
    return report(result, title, prefix, path);
}

status_t show_url(const std::string& url, const std::string& title, const std::string& prefix)
{
    const char* args[] = {url.c_str()};
    status_t result = url.empty() ? B_BAD_VALUE : be_roster->Launch("text/html", 1, args);
    return report(result, title, prefix, url);
}

} // namespace tovali
