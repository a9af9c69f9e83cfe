/*
 * Works out a well-known folder from the environment or the user database, makes it when asked,
 * and hands it to the caller's BPath. An empty string stands for "no such folder" between the
 * helpers and find_directory.
 */
#include <storage/FindDirectory.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Path.h>

namespace {

std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    // The strings of entry lie in buffer, so the result must be copied into a std::string before
    // returning.
    struct passwd entry;
    struct passwd* user = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &user) != 0 || user == nullptr
        || user->pw_dir == nullptr)
        return "";
    return user->pw_dir;
}

std::string folder_of(directory_which which)
{
    std::string home = home_folder();
    switch (which) {
    case B_USER_DIRECTORY:
        return home;
    case B_USER_SETTINGS_DIRECTORY: {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (config != nullptr && config[0] == '/')
            return config;
        // Without a home the result stays empty; appending would name /.config at the root.
        return home.empty() ? "" : home + "/.config";
    }
    }
    return "";
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool create)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    std::string folder = folder_of(which);
    // Reached for an unlisted value of which, too.
    if (folder.empty())
        return B_ENTRY_NOT_FOUND;
    if (create) {
        status_t status = create_directory(folder.c_str(), 0700);
        if (status != B_OK)
            return status;
    }
    return path->SetTo(folder.c_str());
}
