/*
 * Creates recovery files in a folder of the user's state directory and finds those that ended
 * editors left there. A lock on the open file tells the two apart: the editor that writes a file
 * keeps it locked, and a file whose lock can be had belongs to no running editor. Create writes
 * under a dotted name and renames at the end, so a file with the journal suffix has its first
 * bytes in full. Left hands out the abandoned files, still locked, and RemoveLeftTemporaries
 * clears away dotted ones whose writing was never finished.
 */
#include "editor/RecoveryFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor/RecoveryFile.h"
#include "framework/TVLMix.h"

namespace {

constexpr const char* kEditorFolder = "VorlaneE";
constexpr std::string_view kSuffix = ".journal";
// Far beyond what any journal of a lyrics document grows to.
constexpr off_t kMaxRecoverySize = off_t(1) << 30;

bool make_private_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
    struct stat info;
    if (errno != EEXIST || stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // A folder of this user that group or others may enter, such as 0755, is narrowed to 0700;
    // failing that, it is refused.
    return info.st_uid != getuid() || (info.st_mode & 077) == 0
        || chmod(path.c_str(), 0700) == 0;
}

} // namespace

bool TRecoveryFolder::WriteAll(int file, std::string_view bytes)
{
    // write may take fewer bytes than given, so the rest is offered again. On failure, what was
    // already written stays in the file.
    while (!bytes.empty()) {
        ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

namespace {

bool ends_with(std::string_view name, std::string_view suffix)
{
    // Strictly longer, so a name that is nothing but the suffix does not count.
    return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// The name Create gives a recovery file while it is written: a dot, then the
// process, the time and a count, each in digits, parted by '-'.
bool is_temporary_name(std::string_view name)
{
    // The shortest such name is ".1-2-3", six characters.
    if (name.size() < 6 || name[0] != '.')
        return false;
    int parts = 1;
    bool digit = false;
    for (char c : name.substr(1)) {
        // A '-' counts only after a digit, so an empty part as in ".1--3" is refused.
        if (c == '-' && digit) {
            parts++;
            digit = false;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return parts == 3 && digit;
}

// The file name in folder, open and held, when it is a regular file of this
// user that no running editor holds; -1 otherwise. It is looked at before it
// is opened, so that nothing but such a file is ever opened.
int hold_own_file(int folder, const char* name, struct stat* info)
{
    struct stat seen;
    if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)
        || seen.st_uid != getuid())
        return -1;
    // The name may have changed hands since fstatat: O_NOFOLLOW refuses a link, and O_NONBLOCK
    // keeps the open from waiting on a pipe.
    int file = openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return -1;
    // Same device and inode mean the file opened is the one looked at. The lock is tried without
    // waiting; it fails for a file this very process holds through another open, too.
    if (fstat(file, info) != 0 || info->st_dev != seen.st_dev || info->st_ino != seen.st_ino
        || flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        return -1;
    }
    return file;
}

// Whether name in folder is still the file that file has open.
bool still_named(int folder, const char* name, const struct stat& info)
{
    struct stat now;
    return fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == info.st_dev
        && now.st_ino == info.st_ino;
}

bool unlinked(int file)
{
    struct stat info;
    // An open file lives on without a name; a link count of 0 shows that its name was removed.
    return fstat(file, &info) == 0 && info.st_nlink == 0;
}

} // namespace

TLeftRecovery::TLeftRecovery(int file, std::string path, time_t lastChange)
    : fFile(file), fPath(std::move(path)), fLastChange(lastChange)
{
}

TLeftRecovery::~TLeftRecovery()
{
    // Closing gives up the lock as well, after which another editor can find the file.
    if (fFile >= 0)
        close(fFile);
}

TLeftRecovery::TLeftRecovery(TLeftRecovery&& other) noexcept
    : fFile(other.fFile), fPath(std::move(other.fPath)), fLastChange(other.fLastChange)
{
    // Otherwise both objects would close the same descriptor.
    other.fFile = -1;
}

TLeftRecovery& TLeftRecovery::operator=(TLeftRecovery&& other) noexcept
{
    // The file held so far passes to other and is closed when that one goes.
    std::swap(fFile, other.fFile);
    std::swap(fPath, other.fPath);
    std::swap(fLastChange, other.fLastChange);
    return *this;
}

bool TLeftRecovery::Read(TRecoveryFile* content) const
{
    struct stat info;
    // The size is checked before a buffer of that size is made.
    if (fFile < 0 || fstat(fFile, &info) != 0 || info.st_size > kMaxRecoverySize)
        return false;
    std::string bytes(size_t(info.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // pread leaves the file offset alone, so the content can be read more than once.
        ssize_t read = pread(fFile, bytes.data() + got, bytes.size() - got, off_t(got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            break;
        got += size_t(read);
    }
    // If the file ended early or a read failed, the bytes got so far are still tried.
    bytes.resize(got);
    return content->Read(bytes);
}

void TLeftRecovery::Remove()
{
    // Only the name goes; the descriptor stays open and locked until this object is destroyed.
    unlink(fPath.c_str());
}

std::string TRecoveryFolder::DefaultPath()
{
    std::string state;
    const char* configured = std::getenv("XDG_STATE_HOME");
    // A relative value is to be ignored, as for every such variable.
    if (configured != nullptr && configured[0] == '/') {
        state = configured;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME as /home/user this gives /home/user/.local/state.
        state = std::string(home != nullptr ? home : "") + "/.local/state";
    }
    return state + "/" + tovali::kMakerFolder + "/" + kEditorFolder;
}

bool TRecoveryFolder::MakeFolder() const
{
    // Makes the folders above one by one: for /a/b/c first /a, then /a/b. The search starts at 1
    // to pass over the root's slash, and a folder already there is fine.
    for (size_t slash = fPath.find('/', 1); slash != std::string::npos;
         slash = fPath.find('/', slash + 1)) {
        std::string above = fPath.substr(0, slash);
        if (mkdir(above.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return make_private_folder(fPath);
}

bool TRecoveryFolder::Create(std::string_view bytes, int* file, std::string* path) const
{
    if (!MakeFolder())
        return false;
    // Keeps names apart that one process makes within the same second.
    static std::atomic<uint32_t> sCount{0};
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = std::to_string(getpid()) + "-" + std::to_string(time(nullptr)) + "-"
            + std::to_string(sCount++);
        std::string writing = fPath + "/." + name;
        // O_EXCL makes a taken name fail instead of opening the file behind it; the next attempt
        // has a new count. O_APPEND sends later records to the end.
        int made = open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
        if (made < 0 && errno == EEXIST)
            continue;
        if (made < 0)
            return false;
        // Locked before the rename, so the file is never seen under its final name without its
        // holder. The lock belongs to the open file, not to the name, and outlasts the rename.
        int held = flock(made, LOCK_EX | LOCK_NB);
        // A start that removes what ended editors left may hold the new file,
        // or have removed it, before this one holds it: then another name.
        if ((held != 0 && errno == EWOULDBLOCK) || (held == 0 && unlinked(made))) {
            close(made);
            continue;
        }
        std::string final = fPath + "/" + name + std::string(kSuffix);
        if (held != 0 || !WriteAll(made, bytes)
            || rename(writing.c_str(), final.c_str()) != 0) {
            // unlink and close may overwrite errno, and the caller is to see the first error.
            int error = errno;
            unlink(writing.c_str());
            close(made);
            errno = error;
            return false;
        }
        *file = made;
        *path = final;
        // The caller now owns the descriptor and has to keep it open, for the lock ends with it.
        return true;
    }
    errno = EEXIST;
    return false;
}

std::vector<TLeftRecovery> TRecoveryFolder::Left() const
{
    std::vector<TLeftRecovery> left;
    DIR* folder = opendir(fPath.c_str());
    if (folder == nullptr)
        return left;
    while (dirent* entry = readdir(folder)) {
        std::string_view name = entry->d_name;
        // Dotted names are files still being written, and the folder's own "." and "..".
        if (name[0] == '.' || !ends_with(name, kSuffix))
            continue;
        struct stat info;
        int file = hold_own_file(dirfd(folder), entry->d_name, &info);
        // The entry takes over descriptor and lock, so no other editor is offered the file while
        // it lives.
        if (file >= 0)
            left.emplace_back(file, fPath + "/" + std::string(name), info.st_mtime);
    }
    closedir(folder);
    // Newest change first.
    std::sort(left.begin(), left.end(), [](const TLeftRecovery& a, const TLeftRecovery& b) {
        return a.LastChange() > b.LastChange();
    });
    return left;
}

void TRecoveryFolder::RemoveLeftTemporaries() const
{
    DIR* folder = opendir(fPath.c_str());
    if (folder == nullptr)
        return;
    while (dirent* entry = readdir(folder)) {
        if (!is_temporary_name(entry->d_name))
            continue;
        struct stat info;
        // The lock can also be had in the moment between a Create's open and its flock; Create
        // then notices the loss and takes another name.
        int file = hold_own_file(dirfd(folder), entry->d_name, &info);
        if (file < 0)
            continue;
        // Another start may have removed it before this one held it.
        if (still_named(dirfd(folder), entry->d_name, info))
            unlinkat(dirfd(folder), entry->d_name, 0);
        // Also gives up the lock, whether the name was removed or not.
        close(file);
    }
    closedir(folder);
}
