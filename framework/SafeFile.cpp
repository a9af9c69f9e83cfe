#include "framework/SafeFile.h"

#include "framework/SaveTemporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <storage/Entry.h>
#include <storage/Node.h>
#include <storage/NodeInfo.h>
#include <storage/Path.h>
#include <storage/PathUtilities.h>
#include <storage/StorageDefs.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tovali {

namespace {

constexpr int kTempAttempts = 100;
constexpr const char* kUserPrefix = "user.";
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kNewStateFileMode = 0600;

status_t errno_status()
{
    return kit::status_for_errno(errno);
}

// The descriptor of a temporary file, closed when it goes.
class TempFile {
public:
    ~TempFile()
    {
        if (fFd >= 0)
            close(fFd);
    }

    // Creates a new temporary beside target with mode (the umask applies), so
    // that nobody the old file kept out can open it, not even before it is written.
    status_t Create(const BPath& target, mode_t mode)
    {
        BPath folder;
        target.GetParent(&folder);
        for (int attempt = 0; attempt < kTempAttempts; attempt++) {
            fPath = save_temporaries::path_for(folder.Path(), target.Leaf());
            fFd = open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fFd >= 0)
                return B_OK;
            if (errno != EEXIST)
                break;
        }
        fPath.clear();
        return errno_status();
    }

    int Fd() const { return fFd; }
    const std::string& Path() const { return fPath; }

    status_t Close()
    {
        int fd = fFd;
        fFd = -1;
        return close(fd) == 0 ? B_OK : errno_status();
    }

    void Remove()
    {
        if (!fPath.empty())
            unlink(fPath.c_str());
    }

private:
    int fFd = -1;
    std::string fPath;
};

status_t write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno_status() : B_IO_ERROR;
        bytes.remove_prefix(size_t(written));
    }
    return B_OK;
}

status_t copy_attribute(const char* oldPath, int newFd, const char* name)
{
    ssize_t length = lgetxattr(oldPath, name, nullptr, 0);
    std::string value(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        length = lgetxattr(oldPath, name, value.data(), value.size());
    if (length < 0)
        return errno == ENODATA ? B_OK : errno_status();
    return fsetxattr(newFd, name, value.data(), size_t(length), 0) == 0 ? B_OK : errno_status();
}

// Every user attribute of the old file (its type among them) goes onto the new
// one, so that replacing the file loses none of what other programs stored on
// it; one that cannot be carried over fails the save. A file system without
// user attributes has none to carry.
status_t carry_over_attributes(const char* oldPath, int newFd)
{
    ssize_t size = llistxattr(oldPath, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOENT ? B_OK : errno_status();
    std::string names(size_t(size), '\0');
    size = size > 0 ? llistxattr(oldPath, names.data(), names.size()) : 0;
    if (size < 0)
        return errno_status();
    names.resize(size_t(size));
    for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        if (std::strncmp(name, kUserPrefix, std::strlen(kUserPrefix)) != 0)
            continue;
        status_t status = copy_attribute(oldPath, newFd, name);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

// A file that had no type gets defaultType, when one is given; a file system
// that keeps no types is no failure.
void give_default_type(const std::string& path, const char* defaultType)
{
    if (defaultType == nullptr)
        return;
    BNode node(path.c_str());
    BNodeInfo info(&node);
    char type[B_MIME_TYPE_LENGTH] = "";
    if (info.GetType(type) != B_OK)
        info.SetType(defaultType);
}

// Fills the temporary: its bytes, the old file's attributes and its exact mode.
status_t fill(TempFile* temp, const char* oldPath, const struct stat* old, std::string_view bytes)
{
    status_t status = B_OK;
    if (old != nullptr)
        status = carry_over_attributes(oldPath, temp->Fd());
    if (status == B_OK)
        status = write_all(temp->Fd(), bytes);
    if (status == B_OK && old != nullptr && fchmod(temp->Fd(), old->st_mode & 07777) != 0)
        status = errno_status();
    if (status == B_OK && fsync(temp->Fd()) != 0)
        status = errno_status();
    status_t closed = temp->Close();
    return status == B_OK ? closed : status;
}

status_t replace_with_mode(const char* path, std::string_view bytes, const char* defaultType,
    mode_t newFileMode)
{
    BPath target;
    BEntry entry(path, true);
    status_t status = entry.InitCheck() == B_OK ? entry.GetPath(&target) : entry.InitCheck();
    if (status != B_OK)
        return status;
    if (entry.IsDirectory())
        return B_IS_A_DIRECTORY;

    BPath folder;
    target.GetParent(&folder);
    save_temporaries::remove_stale(folder.Path(), target.Leaf());

    struct stat old;
    const bool existed = stat(target.Path(), &old) == 0;
    TempFile temp;
    status = temp.Create(target, existed ? old.st_mode & 0777 : newFileMode);
    if (status != B_OK)
        return status;
    status = fill(&temp, target.Path(), existed ? &old : nullptr, bytes);
    if (status == B_OK) {
        give_default_type(temp.Path(), defaultType);
        if (rename(temp.Path().c_str(), target.Path()) != 0)
            status = errno_status();
    }
    if (status != B_OK)
        temp.Remove();
    return status;
}

} // namespace

status_t replace_file(const char* path, std::string_view bytes, const char* defaultType)
{
    return replace_with_mode(path, bytes, defaultType, kNewFileMode);
}

status_t replace_state_file(const char* path, std::string_view bytes)
{
    return replace_with_mode(path, bytes, nullptr, kNewStateFileMode);
}

} // namespace tovali
