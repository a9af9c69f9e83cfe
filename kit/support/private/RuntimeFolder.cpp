/*
 * Picks a base folder from the environment and makes private folders. runtime_folder returns an
 * absolute XDG_RUNTIME_DIR at once, else tries the shared temporary folder, then the cache folder,
 * passing both through make_private_folder.
 */
#include "support/private/RuntimeFolder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::kernel {

namespace {

std::string absolute_variable(const char* name)
{
    const char* value = std::getenv(name);
    // A relative path counts as unset, since it would mean a different folder in each working
    // directory.
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string user_folder_name()
{
    return "kit-" + std::to_string(geteuid());
}

std::string shared_temporary_folder()
{
    std::string temporary = absolute_variable("TMPDIR");
    return (temporary.empty() ? std::string("/tmp") : temporary) + "/" + user_folder_name();
}

std::string cache_folder()
{
    std::string cache = absolute_variable("XDG_CACHE_HOME");
    if (cache.empty()) {
        std::string home = absolute_variable("HOME");
        if (home.empty())
            return "";
        cache = home + "/.cache";
    }
    mkdir(cache.c_str(), 0700);
    return cache + "/" + user_folder_name();
}

// Said once per process: every port and every look-up comes by here.
void report_refused(const std::string& refused, const std::string& used)
{
    static std::atomic<bool> siReported{false};
    // exchange lets just one thread see false, so simultaneous callers print one message.
    if (siReported.exchange(true))
        return;
    fprintf(stderr,
        "%s is not a private folder of this user (another user may have made it); "
        "it is not used, and %s is used in its place\n",
        refused.c_str(), used.empty() ? "no folder" : used.c_str());
}

} // namespace

bool make_private_folder(const std::string& path)
{
    if (path.empty())
        return false;
    // The result is ignored because the folder may already exist; the check below decides.
    mkdir(path.c_str(), 0700);
    struct stat info;
    // lstat does not follow a link, so a link fails S_ISDIR. Mode 0700 passes, while 0750 fails on
    // its group bits.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && (info.st_mode & 077) == 0;
}

std::string runtime_folder()
{
    std::string runtime = absolute_variable("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime;
    std::string shared = shared_temporary_folder();
    if (make_private_folder(shared))
        return shared;
    std::string own = cache_folder();
    bool usable = make_private_folder(own);
    report_refused(shared, usable ? own : "");
    return usable ? own : "";
}

} // namespace kit::kernel
