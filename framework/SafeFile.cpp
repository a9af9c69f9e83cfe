#include "framework/SafeFile.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/NodeInfo.h>
#include <storage/Path.h>
#include <storage/StorageDefs.h>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>

namespace tovali {

namespace {

constexpr int kTempAttempts = 100;
constexpr const char* kUserPrefix = "user.";

// Room in a file name for the temporary name's dot, process id, counter and
// suffix.
constexpr size_t kTempNameExtra = 40;

// The head of leaf that leaves room for the rest of a temporary name, cut before
// a character that would not fit whole.
std::string_view temp_name_head(std::string_view leaf)
{
    const size_t room = size_t(B_FILE_NAME_LENGTH) - 1 - kTempNameExtra;
    if (leaf.size() <= room)
        return leaf;
    size_t length = room;
    while (length > 0 && (uint8(leaf[length]) & 0xC0) == 0x80)
        length--;
    return leaf.substr(0, length);
}

// A hidden name beside the target that no other writer uses, short enough for
// the file system even when the target's own name is as long as it allows.
std::string temp_path_beside(const BPath& target)
{
    static std::atomic<uint32> sCounter = 0;
    BPath folder;
    target.GetParent(&folder);
    return std::string(folder.Path()) + "/." + std::string(temp_name_head(target.Leaf())) + "."
        + std::to_string(getpid()) + "-" + std::to_string(sCounter++) + ".tmp";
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

void copy_attribute(const char* oldPath, const std::string& newPath, const char* name)
{
    ssize_t length = lgetxattr(oldPath, name, nullptr, 0);
    if (length < 0)
        return;
    std::string value(size_t(length), '\0');
    length = lgetxattr(oldPath, name, value.data(), value.size());
    if (length >= 0)
        setxattr(newPath.c_str(), name, value.data(), size_t(length), 0);
}

// Every user attribute of the old file (its type among them) goes onto the new
// one, so that replacing the file loses none of what other programs stored on
// it. A file system without user attributes keeps none, which is no failure.
void carry_over_attributes(const char* oldPath, const std::string& newPath)
{
    ssize_t size = llistxattr(oldPath, nullptr, 0);
    if (size <= 0)
        return;
    std::string names(size_t(size), '\0');
    size = llistxattr(oldPath, names.data(), names.size());
    names.resize(size > 0 ? size_t(size) : 0);
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        if (std::strncmp(name, kUserPrefix, std::strlen(kUserPrefix)) == 0)
            copy_attribute(oldPath, newPath, name);
    }
}

// A file that had no type gets defaultType, when one is given.
void give_default_type(BFile* file, const char* defaultType)
{
    char type[B_MIME_TYPE_LENGTH] = "";
    BNodeInfo info(file);
    if (defaultType != nullptr && info.GetType(type) != B_OK)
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
        carry_over_attributes(target.Path(), tempPath);
        give_default_type(&file, defaultType);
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
