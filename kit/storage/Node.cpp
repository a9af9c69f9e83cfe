/*
 * Holds a file system node open by descriptor and reads, writes and removes its extended
 * attributes. The SetTo overloads turn their argument into a BEntry, which Open then opens after
 * closing the previous node. Where reading is refused, Open can fall back to a descriptor that
 * carries no read access; fPathOnly records this, and the attribute calls then go by the stored
 * path instead of the descriptor. Failures of system calls come back as status codes through
 * kit::status_for_errno.
 */
#include <storage/Node.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/NodePathCache.h>
#include <storage/PathUtilities.h>

namespace {

// Returns false for a null or empty name and leaves full alone; the callers answer B_BAD_VALUE
// then.
bool attribute_name(const char* name, std::string* full)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    *full = std::string("user.") + name;
    return true;
}

} // namespace

BNode::BNode(const char* path)
{
    SetTo(path);
}

BNode::BNode(const entry_ref* ref)
{
    SetTo(ref);
}

BNode::BNode(const BEntry* entry)
{
    SetTo(entry);
}

BNode::BNode(const BDirectory* dir, const char* path)
{
    SetTo(dir, path);
}

BNode::~BNode()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
}

status_t BNode::SetTo(const char* path)
{
    BEntry entry(path, true);
    return SetTo(&entry);
}

status_t BNode::SetTo(const entry_ref* ref)
{
    BEntry entry(ref, true);
    return SetTo(&entry);
}

status_t BNode::SetTo(const BEntry* entry)
{
    // The old node is closed before the entry is checked, so a failed SetTo never leaves the
    // previous node open.
    Unset();
    if (entry == nullptr)
        return fStatus = B_BAD_VALUE;
    if (entry->InitCheck() != B_OK)
        return fStatus = entry->InitCheck();
    return Open(*entry, O_RDONLY, 0, true);
}

status_t BNode::SetTo(const BDirectory* dir, const char* path)
{
    BEntry entry(dir, path, true);
    return SetTo(&entry);
}

void BNode::Unset()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    fDescriptor = -1;
    fPathOnly = false;
    fPath.clear();
    fStatus = B_NO_INIT;
}

status_t BNode::Open(const BEntry& entry, int flags, mode_t mode, bool pathOnly)
{
    Unset();
    if (entry.InitCheck() != B_OK)
        return fStatus = entry.InitCheck();
    const std::string& path = entry.PathString();
    // Without O_NONBLOCK, opening a named pipe waits for its other end, for
    // good if none comes; regular files and folders ignore the flag.
    fDescriptor = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    // Only a refused permission leads to the second try, since O_PATH needs no read permission on
    // the node itself. If that open fails too, errno below is the one it set.
    if (fDescriptor < 0 && pathOnly && (errno == EACCES || errno == EPERM)) {
        fDescriptor = open(path.c_str(), O_PATH | O_CLOEXEC);
        fPathOnly = fDescriptor >= 0;
    }
    if (fDescriptor < 0)
        return fStatus = kit::status_for_errno(errno);
    // Kept for the attribute calls of a path-only node and for GetNodeRef, which remembers the
    // node at this path.
    fPath = path;
    return fStatus = B_OK;
}

status_t BNode::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // fstat also accepts an O_PATH descriptor, so this needs no variant that goes by path.
    return fstat(fDescriptor, st) == 0 ? B_OK : kit::status_for_errno(errno);
}

status_t BNode::GetNodeRef(node_ref* ref) const
{
    struct stat st;
    if (ref == nullptr)
        return B_BAD_VALUE;
    status_t status = GetStat(&st);
    if (status == B_OK)
        kit::NodePathCache::RememberNode(st, fPath, ref);
    return status;
}

status_t BNode::GetModificationTime(time_t* mtime) const
{
    struct stat st;
    if (mtime == nullptr)
        return B_BAD_VALUE;
    status_t status = GetStat(&st);
    if (status == B_OK)
        *mtime = st.st_mtime;
    return status;
}

status_t BNode::Sync()
{
    if (fStatus != B_OK)
        return fStatus;
    // fsync refuses an O_PATH descriptor with EBADF, which would come out as B_IO_ERROR; such a
    // node answers B_OK without syncing.
    if (fPathOnly)
        return B_OK;
    return fsync(fDescriptor) == 0 ? B_OK : kit::status_for_errno(errno);
}

ssize_t BNode::AttrSize(const char* name) const
{
    std::string full;
    if (!attribute_name(name, &full))
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // A buffer size of 0 asks for the length alone. fgetxattr does not work on an O_PATH
    // descriptor, hence the call by path. A missing attribute gives ENODATA, which becomes
    // B_ENTRY_NOT_FOUND.
    ssize_t size = fPathOnly ? getxattr(fPath.c_str(), full.c_str(), nullptr, 0)
                             : fgetxattr(fDescriptor, full.c_str(), nullptr, 0);
    return size >= 0 ? size : kit::status_for_errno(errno);
}

ssize_t BNode::ReadAttr(const char* name, type_code, off_t offset, void* buffer, size_t length)
{
    std::string full;
    if (!attribute_name(name, &full) || offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // The value may change between asking its size and reading it.
    for (int attempt = 0; attempt < 4; attempt++) {
        ssize_t size = AttrSize(name);
        if (size < 0)
            return size;
        // The spare byte keeps the size above 0 for an empty attribute; with 0 the call would
        // report a length and copy nothing.
        std::vector<char> value(size_t(size) + 1);
        ssize_t read = fPathOnly ? getxattr(fPath.c_str(), full.c_str(), value.data(), value.size())
                                 : fgetxattr(fDescriptor, full.c_str(), value.data(), value.size());
        // ERANGE means the value has outgrown the buffer, so its size is asked again; after four
        // such rounds the answer is B_BUSY.
        if (read < 0 && errno == ERANGE)
            continue;
        if (read < 0)
            return kit::status_for_errno(errno);
        if (offset >= read)
            return 0;
        // The count is cut at the end of the value: with 10 bytes stored, offset 6 and length 8
        // give 4 bytes. An offset at or past the end has already returned 0.
        size_t count = std::min(length, size_t(read - offset));
        std::memcpy(buffer, value.data() + offset, count);
        return ssize_t(count);
    }
    return B_BUSY;
}

ssize_t BNode::WriteAttr(const char* name, type_code, off_t offset, const void* buffer,
    size_t length)
{
    std::string full;
    if (!attribute_name(name, &full) || offset < 0 || (buffer == nullptr && length > 0))
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    std::vector<char> value;
    // setxattr replaces a value whole, so a write further in must first fetch the old bytes. A
    // write at offset 0 skips this and drops whatever was stored, even if the new value is
    // shorter.
    if (offset > 0) {
        ssize_t size = AttrSize(name);
        if (size > 0) {
            value.resize(size_t(size));
            // A failed or short read, as when the value has shrunk since its size was taken, stops
            // here before anything is written.
            if (ReadAttr(name, 0, 0, value.data(), value.size()) != size)
                return B_BUSY;
        }
    }
    // The buffer only grows, so old bytes behind the written range stay. A gap is filled with
    // zeros: 4 old bytes and a 2-byte write at offset 6 give 8 bytes, with bytes 4 and 5 zero.
    if (value.size() < size_t(offset) + length)
        value.resize(size_t(offset) + length);
    if (length > 0)
        std::memcpy(value.data() + offset, buffer, length);
    int result = fPathOnly ? setxattr(fPath.c_str(), full.c_str(), value.data(), value.size(), 0)
                           : fsetxattr(fDescriptor, full.c_str(), value.data(), value.size(), 0);
    return result == 0 ? ssize_t(length) : kit::status_for_errno(errno);
}

status_t BNode::RemoveAttr(const char* name)
{
    std::string full;
    if (!attribute_name(name, &full))
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    int result = fPathOnly ? removexattr(fPath.c_str(), full.c_str())
                           : fremovexattr(fDescriptor, full.c_str());
    return result == 0 ? B_OK : kit::status_for_errno(errno);
}
