#include "framework/SafeFile.h"

#include <atomic>
#include <filesystem>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/NodeInfo.h>
#include <storage/Path.h>
#include <string>
#include <unistd.h>

namespace tovali {

namespace {

constexpr int kTempAttempts = 100;

// A hidden name beside the target that no other writer uses.
std::string temp_path_beside(const BPath& target)
{
    static std::atomic<uint32> sCounter = 0;
    BPath folder;
    target.GetParent(&folder);
    return std::string(folder.Path()) + "/." + target.Leaf() + "." + std::to_string(getpid())
        + "-" + std::to_string(sCounter++) + ".tmp";
}

status_t write_all(BFile* file, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = file->Write(bytes.data(), bytes.size());
        if (written <= 0)
            return written < 0 ? status_t(written) : B_IO_ERROR;
        bytes.remove_prefix(size_t(written));
    }
    return B_OK;
}

// The old file's type, or defaultType for a file that had none. A file system
// without types keeps none, which is no failure.
void carry_over_type(const char* oldPath, BFile* file, const char* defaultType)
{
    char type[B_MIME_TYPE_LENGTH] = "";
    BNode old(oldPath);
    bool hadType = old.InitCheck() == B_OK && BNodeInfo(&old).GetType(type) == B_OK;
    BNodeInfo info(file);
    if (hadType)
        info.SetType(type);
    else if (defaultType != nullptr)
        info.SetType(defaultType);
}

void carry_over_permissions(const char* oldPath, const std::string& newPath)
{
    std::error_code error;
    std::filesystem::file_status old = std::filesystem::status(oldPath, error);
    if (!error && std::filesystem::exists(old))
        std::filesystem::permissions(newPath, old.permissions(), error);
}

status_t create_temp(const BPath& target, BFile* file, std::string* tempPath)
{
    status_t status = B_ERROR;
    for (int attempt = 0; attempt < kTempAttempts; attempt++) {
        *tempPath = temp_path_beside(target);
        status = file->SetTo(tempPath->c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
        if (status != B_FILE_EXISTS)
            break;
    }
    return status;
}

} // namespace

status_t replace_file(const char* path, std::string_view bytes, const char* defaultType)
{
    BPath target;
    BEntry entry(path, true);
    status_t status = entry.InitCheck() == B_OK ? entry.GetPath(&target) : entry.InitCheck();
    if (status != B_OK)
        return status;
    if (entry.IsDirectory())
        return B_IS_A_DIRECTORY;

    std::string tempPath;
    BFile file;
    status = create_temp(target, &file, &tempPath);
    if (status != B_OK)
        return status;
    status = write_all(&file, bytes);
    if (status == B_OK) {
        carry_over_type(target.Path(), &file, defaultType);
        carry_over_permissions(target.Path(), tempPath);
        status = file.Sync();
    }
    file.Unset();
    BEntry temp(tempPath.c_str());
    if (status == B_OK)
        status = temp.Rename(target.Path(), true);
    if (status != B_OK)
        temp.Remove();
    return status;
}

} // namespace tovali
