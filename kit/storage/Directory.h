#pragma once

#include <dirent.h>
#include <memory>
#include <sys/types.h>
#include <storage/Node.h>
#include <storage/StorageDefs.h>

class BEntry;
class BFile;

// An open folder: its entries one by one ("." and ".." left out), and new files
// and folders inside it.
class BDirectory : public BNode {
public:
    BDirectory() = default;
    BDirectory(const char* path);
    BDirectory(const entry_ref* ref);
    BDirectory(const node_ref* ref);
    BDirectory(const BEntry* entry);
    BDirectory(const BDirectory* dir, const char* path);
    ~BDirectory() override;

    status_t SetTo(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const node_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const BDirectory* dir, const char* path);
    void Unset() override;

    status_t GetEntry(BEntry* entry) const;
    bool IsRootDirectory() const;
    // A path relative to this folder (or absolute) that names an existing entry.
    status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;
    bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;

    // B_ENTRY_NOT_FOUND after the last entry.
    status_t GetNextEntry(BEntry* entry, bool traverse = false);
    status_t GetNextRef(entry_ref* ref);
    status_t Rewind();
    // Counts without disturbing GetNextEntry.
    int32 CountEntries() const;

    status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
    status_t CreateDirectory(const char* path, BDirectory* dir);

private:
    status_t NextName(std::string* name);

    struct DirCloser {
        void operator()(DIR* dir) const { closedir(dir); }
    };
    std::unique_ptr<DIR, DirCloser> fIterator;
};

// Creates the folder at path with every missing parent; an existing folder is
// success.
status_t create_directory(const char* path, mode_t mode);
