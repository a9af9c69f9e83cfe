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

// The new file takes the old one's owner and group, so that replacing it
// changes nobody's rights to it. False when this user may not give it them.
bool keep_owner(int fd, const struct stat& old)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return false;
    if (made.st_uid == old.st_uid && made.st_gid == old.st_gid)
        return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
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

// Writes bytes over the file at fd from its start and cuts it there.
status_t overwrite(int fd, std::string_view bytes)
{
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        return errno_status();
    status_t status = write_all(fd, bytes);
    if (status == B_OK && fsync(fd) != 0)
        status = errno_status();
    return status;
}

status_t read_all(int fd, std::string* bytes)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno_status();
        if (got == 0)
            return B_OK;
        bytes->append(buffer, size_t(got));
    }
}

// Writes bytes into the file itself, for a file whose every name must see the
// new text (hard links) or whose owner this user cannot give a new file. Its
// old text goes to a private copy beside it first and comes back from there
// when the write fails; a copy that cannot be made leaves the file untouched.
status_t write_through(const BPath& target, std::string_view bytes)
{
    const int fd = open(target.Path(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno_status();
    std::string old;
    TempFile copy;
    status_t status = read_all(fd, &old);
    if (status == B_OK)
        status = copy.Create(target, 0600);
    if (status == B_OK)
        status = write_all(copy.Fd(), old);
    if (status == B_OK && fsync(copy.Fd()) != 0)
        status = errno_status();
    if (status == B_OK)
        status = copy.Close();
    if (status != B_OK) {
        copy.Remove();
        close(fd);
        return status;
    }
    status = overwrite(fd, bytes);
    // The copy stays only when the old text could not be put back either: it
    // is the one place that still holds it.
    if (status == B_OK || overwrite(fd, old) == B_OK)
        copy.Remove();
    if (close(fd) != 0 && status == B_OK)
        status = errno_status();
    return status;
}

// The bytes go to a new file beside target, which then takes its place.
status_t replace(const BPath& target, const struct stat* old, std::string_view bytes,
    mode_t newFileMode)
{
    TempFile temp;
    status_t status = temp.Create(target, old != nullptr ? old->st_mode & 0777 : newFileMode);
    if (status != B_OK)
        return status;
    if (old != nullptr && !keep_owner(temp.Fd(), *old)) {
        temp.Remove();
        return write_through(target, bytes);
    }
    status = fill(&temp, target.Path(), old, bytes);
    if (status == B_OK && rename(temp.Path().c_str(), target.Path()) != 0)
        status = errno_status();
    if (status != B_OK)
        temp.Remove();
    return status;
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
    // A file this user may not write is not replaced either: the save fails as
    // writing into it would.
    if (existed && faccessat(AT_FDCWD, target.Path(), W_OK, AT_EACCESS) != 0)
        return errno_status();
    if (existed && old.st_nlink > 1)
        status = write_through(target, bytes);
    else
        status = replace(target, existed ? &old : nullptr, bytes, newFileMode);
    if (status == B_OK)
        give_default_type(target.Path(), defaultType);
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
