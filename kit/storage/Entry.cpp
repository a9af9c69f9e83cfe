/*
 * Names a place in the file system by its path, whether or not something exists there. The SetTo
 * forms lead to the path form, which normalizes the path, follows links if asked, makes the folder
 * part canonical and stores the result in fPath. Methods that need the path check fStatus first
 * and then ask the file system anew, so their answers can change between calls. GetRef and
 * GetNodeRef pass paths to NodePathCache, where SetTo(const entry_ref*) looks up the folder.
 */
#include <storage/Entry.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/NodePathCache.h>
#include <storage/Path.h>
#include <storage/PathUtilities.h>
#include <storage/StorageDefs.h>

namespace {

// Follows the links at path to the first path that is not a link, which need
// not exist (a dangling link ends at its target).
status_t resolve_links(std::string* path)
{
    // The limit ends the walk when links point at each other. One round is needed to see that the
    // path is no longer a link, so a chain of 31 links resolves and one of 32 gives B_LINK_LIMIT.
    for (int depth = 0; depth < 32; depth++) {
        struct stat st;
        if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return B_OK;
        char target[PATH_MAX];
        // readlink does not end the string with a zero, so one byte is kept free for it.
        ssize_t length = readlink(path->c_str(), target, sizeof(target) - 1);
        if (length < 0)
            return kit::status_for_errno(errno);
        target[length] = '\0';
        std::string folder, leaf, next;
        kit::split_path(*path, &folder, &leaf);
        // A relative target counts from the folder that holds the link: for a link /a/b to ../c,
        // the path to normalize is /a/../c.
        if (!kit::normalize_path(target[0] == '/' ? target : kit::join_path(folder, target).c_str(),
                &next))
            return B_ENTRY_NOT_FOUND;
        *path = next;
    }
    return B_LINK_LIMIT;
}

} // namespace

BEntry::BEntry(const char* path, bool traverse)
{
    SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
    SetTo(ref, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
    SetTo(dir, path, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
    Unset();
    std::string normalized;
    if (path == nullptr || !kit::normalize_path(path, &normalized))
        return fStatus = B_BAD_VALUE;
    // traverse decides only about links at the end of the path; the folder part goes through
    // canonical_folder either way.
    if (traverse) {
        status_t status = resolve_links(&normalized);
        if (status != B_OK)
            return fStatus = status;
    }
    std::string folder, leaf, canonical;
    kit::split_path(normalized, &folder, &leaf);
    // B_FILE_NAME_LENGTH includes the ending zero that GetName writes, so a leaf of exactly that
    // length is already too long.
    if (leaf.size() >= size_t(B_FILE_NAME_LENGTH))
        return fStatus = B_NAME_TOO_LONG;
    status_t status = kit::canonical_folder(folder, &canonical);
    if (status != B_OK)
        return fStatus = status;
    // In a folder that cannot be searched, nothing can be said of the entry.
    if (faccessat(AT_FDCWD, canonical.c_str(), X_OK, AT_EACCESS) != 0)
        return fStatus = kit::status_for_errno(errno);
    fPath = leaf.empty() ? canonical : kit::join_path(canonical, leaf);
    return fStatus = B_OK;
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
    Unset();
    // A ref names one entry directly inside one folder, so a name with a slash is refused instead
    // of leading elsewhere.
    if (ref == nullptr || ref->name == nullptr || ref->name[0] == '\0'
        || std::strchr(ref->name, '/') != nullptr)
        return fStatus = B_BAD_VALUE;
    std::string folder;
    if (!kit::NodePathCache::Find(ref->device, ref->directory, &folder))
        return fStatus = B_ENTRY_NOT_FOUND;
    return SetTo(kit::join_path(folder, ref->name).c_str(), traverse);
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
    Unset();
    if (dir == nullptr || path == nullptr)
        return fStatus = B_BAD_VALUE;
    // An absolute path does not depend on the folder, so it works even when dir is not
    // initialized.
    if (path[0] == '/')
        return SetTo(path, traverse);
    if (dir->InitCheck() != B_OK)
        return fStatus = dir->InitCheck();
    return SetTo(kit::join_path(dir->PathString(), path).c_str(), traverse);
}

void BEntry::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

// GetStat does not follow links, so a dangling link exists.
bool BEntry::Exists() const
{
    struct stat st;
    return GetStat(&st) == B_OK;
}

bool BEntry::IsFile() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISREG(st.st_mode);
}

bool BEntry::IsDirectory() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISDIR(st.st_mode);
}

bool BEntry::IsSymLink() const
{
    struct stat st;
    return GetStat(&st) == B_OK && S_ISLNK(st.st_mode);
}

status_t BEntry::GetRef(entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    std::string folder, leaf;
    kit::split_path(fPath, &folder, &leaf);
    // The root is the entry "." of itself.
    const std::string& holder = leaf.empty() ? fPath : folder;
    struct stat st;
    // A ref holds the device and node of the folder, not of the entry, so the entry itself need
    // not exist. For /a/b it holds the node of /a and the name b. The folder's path is remembered
    // so that SetTo can later turn the ref back into a path.
    if (stat(holder.c_str(), &st) != 0)
        return kit::status_for_errno(errno);
    kit::NodePathCache::Remember(st.st_dev, st.st_ino, holder);
    entry_ref made(st.st_dev, st.st_ino, leaf.empty() ? "." : leaf.c_str());
    if (made.name == nullptr)
        return B_NO_MEMORY;
    *ref = made;
    return B_OK;
}

status_t BEntry::GetPath(BPath* path) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    return path->SetTo(fPath.c_str());
}

status_t BEntry::GetName(char* name) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    std::string folder, leaf;
    kit::split_path(fPath, &folder, &leaf);
    // The caller's buffer must have room for B_FILE_NAME_LENGTH bytes. The root has no leaf and
    // gives "/".
    std::snprintf(name, size_t(B_FILE_NAME_LENGTH), "%s", leaf.empty() ? "/" : leaf.c_str());
    return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    std::string folder, leaf;
    kit::split_path(fPath, &folder, &leaf);
    // folder is a local copy, so an entry may be passed as its own parent: SetTo clears fPath
    // before it reads the new path.
    return parent->SetTo(folder.c_str());
}

status_t BEntry::GetParent(BDirectory* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    BEntry folder;
    status_t status = GetParent(&folder);
    if (status != B_OK)
        return status;
    return parent->SetTo(&folder);
}

status_t BEntry::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    return lstat(fPath.c_str(), st) == 0 ? B_OK : kit::status_for_errno(errno);
}

status_t BEntry::GetModificationTime(time_t* mtime) const
{
    struct stat st;
    if (mtime == nullptr)
        return B_BAD_VALUE;
    status_t status = GetStat(&st);
    if (status == B_OK)
        *mtime = st.st_mtime;
    return status;
}

status_t BEntry::GetNodeRef(node_ref* ref) const
{
    struct stat st;
    if (ref == nullptr)
        return B_BAD_VALUE;
    status_t status = GetStat(&st);
    if (status == B_OK)
        kit::NodePathCache::RememberNode(st, fPath, ref);
    // Unlike GetRef, this describes the entry itself and so needs it to exist. The cache gets the
    // path here, which watch_node and the node_ref form of BDirectory::SetTo need to find the
    // node.
    return status;
}

status_t BEntry::Rename(const char* newName, bool clobber)
{
    if (newName == nullptr || newName[0] == '\0')
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    std::string folder, leaf;
    kit::split_path(fPath, &folder, &leaf);
    // A plain name stays in the same folder, while an absolute path moves the entry elsewhere.
    BEntry target(newName[0] == '/' ? newName : kit::join_path(folder, newName).c_str());
    if (target.InitCheck() != B_OK)
        return target.InitCheck();
    // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step as the rename,
    // so nothing can appear between a check and the move.
    unsigned int flags = clobber ? 0 : RENAME_NOREPLACE;
    if (renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, target.fPath.c_str(), flags) != 0)
        return kit::status_for_errno(errno);
    // After a successful rename the object goes on naming the same entry; after a failure it keeps
    // the old path.
    fPath = target.fPath;
    return B_OK;
}

status_t BEntry::Remove()
{
    if (fStatus != B_OK)
        return fStatus;
    // IsDirectory does not follow links, so a link to a folder is unlinked and the folder stays.
    // rmdir fails on a folder that is not empty.
    int result = IsDirectory() ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
    return result == 0 ? B_OK : kit::status_for_errno(errno);
}

// Compares paths and not nodes: two hard links to one file are different entries, while two unset
// entries are equal.
bool BEntry::operator==(const BEntry& other) const
{
    return fStatus == other.fStatus && fPath == other.fPath;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
    BEntry entry(path);
    if (entry.InitCheck() != B_OK)
        return entry.InitCheck();
    // The entry need not exist, but its folder must, since GetRef looks the folder up.
    return entry.GetRef(ref);
}
