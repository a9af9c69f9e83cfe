#pragma once

#include <support/DataIO.h>
#include <storage/Node.h>
#include <storage/StorageDefs.h>

class BDirectory;
class BEntry;

// An open file, read and written as a positioned stream. The open mode is an
// access mode (B_READ_ONLY, B_WRITE_ONLY, B_READ_WRITE) with flags: B_CREATE_FILE
// makes a missing file, B_ERASE_FILE empties it, B_FAIL_IF_EXISTS refuses one
// that exists, B_OPEN_AT_END appends every write.
class BFile : public BNode, public BPositionIO {
public:
    BFile() = default;
    BFile(const char* path, uint32 openMode);
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const BEntry* entry, uint32 openMode);
    BFile(const BDirectory* dir, const char* path, uint32 openMode);
    ~BFile() override;

    status_t SetTo(const char* path, uint32 openMode);
    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const BEntry* entry, uint32 openMode);
    status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
    void Unset() override;

    bool IsReadable() const;
    bool IsWritable() const;

    ssize_t Read(void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;
    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 seekMode) override;
    off_t Position() const override;
    status_t SetSize(off_t size) override;
    status_t GetSize(off_t* size) const override;

private:
    uint32 fMode = 0;
};
