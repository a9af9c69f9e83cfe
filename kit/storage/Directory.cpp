/*
 * Opens a folder as a node, lists its entries and creates new ones inside it. The SetTo forms lead
 * to SetTo(const BEntry*), which resolves links, opens the folder and gives its path to
 * NodePathCache, where the node_ref form looks paths up. Listing runs on a separate directory
 * stream that NextName makes on first use and Unset drops. create_directory stands apart and works
 * on plain paths.
 */
#include <storage/Directory.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/NodePathCache.h>
#include <storage/PathUtilities.h>

BDirectory::BDirectory(const char* path)
{
    SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
{
    SetTo(ref);
}

BDirectory::BDirectory(const node_ref* ref)
{
    SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
{
    SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
    SetTo(dir, path);
}

BDirectory::~BDirectory() = default;

status_t BDirectory::SetTo(const char* path)
{
    BEntry entry(path, true);
    return SetTo(&entry);
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
    BEntry entry(ref, true);
    return SetTo(&entry);
}

status_t BDirectory::SetTo(const node_ref* ref)
{
    Unset();
    std::string path;
    if (ref == nullptr)
        return SetStatus(B_BAD_VALUE);
    // A node_ref holds no path, so the folder can be opened this way only if the cache can supply
    // one.
    if (!kit::NodePathCache::Find(ref->device, ref->node, &path))
        return SetStatus(B_ENTRY_NOT_FOUND);
    return SetTo(path.c_str());
}

status_t BDirectory::SetTo(const BEntry* entry)
{
    Unset();
    if (entry == nullptr)
        return SetStatus(B_BAD_VALUE);
    if (entry->InitCheck() != B_OK)
        return SetStatus(entry->InitCheck());
    // The given entry may have been made without following links, so a link is resolved here
    // before the open.
    BEntry target(entry->PathString().c_str(), true);
    status_t status = Open(target, O_RDONLY | O_DIRECTORY, 0, true);
    if (status != B_OK)
        return status;
    struct stat st;
    if (GetStat(&st) != B_OK || !S_ISDIR(st.st_mode)) {
        Unset();
        return SetStatus(B_NOT_A_DIRECTORY);
    }
    kit::NodePathCache::Remember(st.st_dev, st.st_ino, PathString());
    return B_OK;
}

status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
    BEntry entry(dir, path, true);
    return SetTo(&entry);
}

void BDirectory::Unset()
{
    // Drops the stream with the folder, so that after another SetTo the listing starts in the new
    // folder instead of going on in the old one.
    fIterator.reset();
    BNode::Unset();
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    return entry->SetTo(PathString().c_str());
}

bool BDirectory::IsRootDirectory() const
{
    return InitCheck() == B_OK && PathString() == "/";
}

// A BEntry may name something that does not exist, so existence is checked separately. Without
// traverse a dangling link counts as found, because the link itself is there. On failure entry
// stays unchanged.
status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
    if (path == nullptr || entry == nullptr)
        return B_BAD_VALUE;
    BEntry found(this, path, traverse);
    if (found.InitCheck() != B_OK)
        return found.InitCheck();
    if (!found.Exists())
        return B_ENTRY_NOT_FOUND;
    *entry = found;
    return B_OK;
}

// Links are not followed, so a link to a file counts as B_SYMLINK_NODE. Other kinds, such as
// sockets and devices, match only when nodeFlags is exactly B_ANY_NODE.
bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
    BEntry entry;
    if (FindEntry(path, &entry) != B_OK)
        return false;
    if (entry.IsFile())
        return (nodeFlags & B_FILE_NODE) != 0;
    if (entry.IsDirectory())
        return (nodeFlags & B_DIRECTORY_NODE) != 0;
    if (entry.IsSymLink())
        return (nodeFlags & B_SYMLINK_NODE) != 0;
    return nodeFlags == B_ANY_NODE;
}

status_t BDirectory::NextName(std::string* name)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!fIterator) {
        // fdopendir takes over the descriptor it is given, and closedir closes it, so the stream
        // gets one of its own. Opening "." relative to the node's descriptor reaches the same
        // folder even if its path has changed since.
        int descriptor = openat(Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return kit::status_for_errno(errno);
        fIterator.reset(fdopendir(descriptor));
        if (!fIterator) {
            close(descriptor);
            return kit::status_for_errno(errno);
        }
    }
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // Clearing errno first is what tells the two apart.
        errno = 0;
        struct dirent* found = readdir(fIterator.get());
        if (found == nullptr)
            return errno == 0 ? B_ENTRY_NOT_FOUND : kit::status_for_errno(errno);
        if (std::strcmp(found->d_name, ".") != 0 && std::strcmp(found->d_name, "..") != 0) {
            *name = found->d_name;
            return B_OK;
        }
    }
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    std::string name;
    status_t status = NextName(&name);
    if (status != B_OK)
        return status;
    // The name is already used up here, so an entry whose SetTo fails is not offered again by the
    // next call.
    return entry->SetTo(kit::join_path(PathString(), name).c_str(), traverse);
}

status_t BDirectory::GetNextRef(entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    BEntry entry;
    status_t status = GetNextEntry(&entry);
    if (status != B_OK)
        return status;
    return entry.GetRef(ref);
}

status_t BDirectory::Rewind()
{
    if (InitCheck() != B_OK)
        return InitCheck();
    // Without a stream there is nothing to rewind, since the first NextName starts at the
    // beginning anyway.
    if (fIterator)
        rewinddir(fIterator.get());
    return B_OK;
}

int32 BDirectory::CountEntries() const
{
    if (InitCheck() != B_OK)
        return InitCheck();
    // A second object has its own stream, so fIterator does not move. If it cannot be opened,
    // NextName returns that status at once and it is returned in place of a count.
    BDirectory counter(PathString().c_str());
    int32 count = 0;
    std::string name;
    status_t status;
    while ((status = counter.NextName(&name)) == B_OK)
        count++;
    return status == B_ENTRY_NOT_FOUND ? count : status;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    // Unless failIfExists is set, an existing file is opened and emptied rather than refused.
    uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
    BFile created;
    return (file != nullptr ? file : &created)->SetTo(this, path, mode);
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    BEntry entry(this, path);
    if (entry.InitCheck() != B_OK)
        return entry.InitCheck();
    // mkdir makes only the last part of the path and fails if the name is taken. The process's
    // umask reduces the mode.
    if (mkdir(entry.PathString().c_str(), 0777) != 0)
        return kit::status_for_errno(errno);
    return dir != nullptr ? dir->SetTo(&entry) : B_OK;
}

status_t create_directory(const char* path, mode_t mode)
{
    std::string normalized;
    if (path == nullptr || !kit::normalize_path(path, &normalized))
        return B_BAD_VALUE;
    size_t next = 0;
    while (next != std::string::npos) {
        // Makes one prefix per round. For /a/b/c the slashes found are at 2 and 4, which gives /a
        // and /a/b; then find returns npos, substr yields the whole path, and the loop ends after
        // that round. Searching from next + 1 skips the leading slash, which would give an empty
        // prefix.
        next = normalized.find('/', next + 1);
        std::string prefix = normalized.substr(0, next);
        if (mkdir(prefix.c_str(), mode) == 0 || errno == EEXIST) {
            // EEXIST only says that the name is taken, so the kind is checked. stat follows links,
            // so a link to a folder is accepted.
            struct stat st;
            if (stat(prefix.c_str(), &st) != 0)
                return kit::status_for_errno(errno);
            if (!S_ISDIR(st.st_mode))
                return B_NOT_A_DIRECTORY;
            continue;
        }
        return kit::status_for_errno(errno);
    }
    return B_OK;
}
