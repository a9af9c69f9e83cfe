/*
 * Opens an entry as a file and moves bytes through its descriptor. Every constructor and SetTo
 * ends in the SetTo that takes a BEntry, which turns the open mode into system flags, opens the
 * node and records the mode. The reading and writing calls check that the file is open, then that
 * fMode allows the access, and return a byte count or a status. The stream position is the
 * descriptor's own offset; no copy of it is kept here.
 */
#include <storage/File.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/PathUtilities.h>

namespace {

constexpr uint32 kAccessMask = 0x0003;

int open_flags(uint32 mode)
{
    int flags;
    switch (mode & kAccessMask) {
    case B_WRITE_ONLY:
        flags = O_WRONLY;
        break;
    case B_READ_WRITE:
        flags = O_RDWR;
        break;
    // Any other access value opens read-only, in step with IsReadable and IsWritable, which treat
    // it the same way.
    default:
        flags = O_RDONLY;
        break;
    }
    if (mode & B_CREATE_FILE)
        flags |= O_CREAT;
    if (mode & B_ERASE_FILE)
        flags |= O_TRUNC;
    // O_EXCL is defined only together with O_CREAT, so B_FAIL_IF_EXISTS without B_CREATE_FILE has
    // no effect.
    if ((mode & B_FAIL_IF_EXISTS) && (mode & B_CREATE_FILE))
        flags |= O_EXCL;
    if (mode & B_OPEN_AT_END)
        flags |= O_APPEND;
    return flags;
}

} // namespace

BFile::BFile(const char* path, uint32 openMode)
{
    SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
{
    SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
{
    SetTo(entry, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
{
    SetTo(dir, path, openMode);
}

BFile::~BFile() = default;

status_t BFile::SetTo(const char* path, uint32 openMode)
{
    BEntry entry(path);
    return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
    BEntry entry(ref);
    return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
    BEntry entry(dir, path);
    return SetTo(&entry, openMode);
}

status_t BFile::SetTo(const BEntry* entry, uint32 openMode)
{
    // Dropped first, so that a failed SetTo does not leave the earlier file in use.
    Unset();
    if (entry == nullptr)
        return SetStatus(B_BAD_VALUE);
    if (entry->InitCheck() != B_OK)
        return SetStatus(entry->InitCheck());
    // 0666 matters only when a file is created, and the process's umask takes bits away: with 022
    // it becomes 0644.
    status_t status = Open(*entry, open_flags(openMode), 0666, false);
    if (status != B_OK)
        return status;
    struct stat st;
    // The system lets a directory be opened read-only, so it can be told apart only after opening.
    if (GetStat(&st) == B_OK && S_ISDIR(st.st_mode)) {
        Unset();
        return SetStatus(B_IS_A_DIRECTORY);
    }
    // Set last: on each failure above, the mode stays 0 from Unset.
    fMode = openMode;
    return B_OK;
}

void BFile::Unset()
{
    fMode = 0;
    BNode::Unset();
}

bool BFile::IsReadable() const
{
    return InitCheck() == B_OK && (fMode & kAccessMask) != B_WRITE_ONLY;
}

bool BFile::IsWritable() const
{
    uint32 access = fMode & kAccessMask;
    return InitCheck() == B_OK && (access == B_WRITE_ONLY || access == B_READ_WRITE);
}

ssize_t BFile::Read(void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!IsReadable())
        return B_NOT_ALLOWED;
    // One system call, so the count may be less than size; 0 for a nonzero size means the end of
    // the file.
    ssize_t result = read(Descriptor(), buffer, size);
    return result >= 0 ? result : kit::status_for_errno(errno);
}

ssize_t BFile::Write(const void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!IsWritable())
        return B_NOT_ALLOWED;
    ssize_t result = write(Descriptor(), buffer, size);
    return result >= 0 ? result : kit::status_for_errno(errno);
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!IsReadable())
        return B_NOT_ALLOWED;
    if (position < 0)
        return B_BAD_VALUE;
    // pread leaves the stream position alone, so ReadAt can be mixed with Read without seeking
    // back.
    ssize_t result = pread(Descriptor(), buffer, size, position);
    return result >= 0 ? result : kit::status_for_errno(errno);
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!IsWritable())
        return B_NOT_ALLOWED;
    if (position < 0)
        return B_BAD_VALUE;
    // The stream position does not move. On Linux a file opened with B_OPEN_AT_END is appended to
    // here as well, whatever position says.
    ssize_t result = pwrite(Descriptor(), buffer, size, position);
    return result >= 0 ? result : kit::status_for_errno(errno);
}

off_t BFile::Seek(off_t position, uint32 seekMode)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    // Keeps out the further seek modes some systems offer. position may be negative relative to
    // the current place or the end: -10 from the end of a 100-byte file gives 90.
    if (seekMode != SEEK_SET && seekMode != SEEK_CUR && seekMode != SEEK_END)
        return B_BAD_VALUE;
    off_t result = lseek(Descriptor(), position, int(seekMode));
    return result >= 0 ? result : kit::status_for_errno(errno);
}

off_t BFile::Position() const
{
    if (InitCheck() != B_OK)
        return InitCheck();
    // A move by zero reports the offset without changing it.
    off_t result = lseek(Descriptor(), 0, SEEK_CUR);
    return result >= 0 ? result : kit::status_for_errno(errno);
}

status_t BFile::SetSize(off_t size)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    if (!IsWritable())
        return B_NOT_ALLOWED;
    if (size < 0)
        return B_BAD_VALUE;
    // Growing fills the new part with zeros; the stream position stays where it was, even beyond a
    // shortened end.
    return ftruncate(Descriptor(), size) == 0 ? B_OK : kit::status_for_errno(errno);
}

status_t BFile::GetSize(off_t* size) const
{
    struct stat st;
    if (size == nullptr)
        return B_BAD_VALUE;
    // No check of its own for an unopened file: GetStat's status is passed on, and size is written
    // only on success.
    status_t status = GetStat(&st);
    if (status == B_OK)
        *size = st.st_size;
    return status;
}
