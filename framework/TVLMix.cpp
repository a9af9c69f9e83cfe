/*
 * Turns file names, save requests and refs into storage entries and paths. A relative name is
 * resolved against a folder the caller gives, the program's own folder or the maker's folder under
 * the user settings; the last two share one helper that creates missing folders first. Failures
 * come back as false or an empty string.
 */
#include "framework/TVLMix.h"

#include <app/Message.h>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/FindDirectory.h>
#include <storage/Image.h>
#include <storage/Path.h>

namespace tovali {

namespace {

constexpr mode_t kAppFolderMode = 0777;
// The settings folders hold the program's own state, which is the user's alone.
constexpr mode_t kSettingsFolderMode = 0700;

bool app_folder(BPath* folder)
{
    image_info info;
    int32 cookie = 0;
    // Team 0 means the calling team, so the walk sees only this program's images; add-ons and
    // libraries are passed over.
    while (get_next_image_info(0, &cookie, &info) == B_OK) {
        if (info.type == B_APP_IMAGE)
            return BPath(info.name).GetParent(folder) == B_OK;
    }
    return false;
}

bool settings_folder(BPath* folder)
{
    return find_directory(B_USER_SETTINGS_DIRECTORY, folder, true) == B_OK
        && folder->Append(kMakerFolder) == B_OK;
}

// Appends the sub-folder, makes it with every missing parent and appends name.
bool made_folder_entry(BPath folder, const char* subFolder, const char* name, mode_t mode,
    BEntry* file)
{
    if (subFolder != nullptr && subFolder[0] != '\0' && folder.Append(subFolder) != B_OK)
        return false;
    // An existing folder counts as success and keeps its permissions; mode applies only to folders
    // made here. With subFolder "a/b", both levels are created.
    if (create_directory(folder.Path(), mode) != B_OK)
        return false;
    return folder.Append(name) == B_OK && file->SetTo(folder.Path()) == B_OK;
}

} // namespace

bool get_entry(const char* name, BEntry* file, TBaseDir base, const char* subFolder)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // An absolute name overrides base and subFolder, and no folder is created.
    if (name[0] == '/')
        return file->SetTo(name) == B_OK;
    BPath folder;
    switch (base) {
        case BASE_DIR_GIVEN: {
            BPath path(subFolder != nullptr && subFolder[0] != '\0' ? subFolder : ".", name);
            return path.InitCheck() == B_OK && file->SetTo(path.Path()) == B_OK;
        }
        case BASE_DIR_APP:
            return app_folder(&folder) && made_folder_entry(folder, subFolder, name, kAppFolderMode, file);
        case BASE_DIR_SETTINGS:
            return settings_folder(&folder)
                && made_folder_entry(folder, subFolder, name, kSettingsFolderMode, file);
    }
    return true;
}

bool get_save_ref(const BMessage* request, entry_ref* ref)
{
    entry_ref folderRef;
    const char* name = nullptr;
    if (request == nullptr || request->FindRef("directory", &folderRef) != B_OK
        || request->FindString("name", &name) != B_OK)
        return false;
    BPath folder;
    if (BEntry(&folderRef).GetPath(&folder) != B_OK || folder.Append(name) != B_OK)
        return false;
    // The file itself need not exist yet, but its folder must.
    return BEntry(folder.Path()).GetRef(ref) == B_OK;
}

std::string path_for_ref(const entry_ref& ref)
{
    BPath path;
    if (BEntry(&ref).GetPath(&path) != B_OK)
        return std::string();
    return path.Path();
}

// Negative zero and NaN fail the comparison and return unchanged.
double abs(double value)
{
    return value < 0 ? -value : value;
}

} // namespace tovali
