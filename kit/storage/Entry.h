#pragma once

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <support/SupportDefs.h>
#include <storage/EntryRef.h>

class BDirectory;
class BPath;

// A named place in a folder, which may or may not hold a file yet. The folder
// must exist; the entry itself need not. Links are followed only when asked
// (traverse); otherwise the entry is the link itself.
class BEntry {
public:
    BEntry() = default;
    BEntry(const char* path, bool traverse = false);
    BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const BDirectory* dir, const char* path, bool traverse = false);
    BEntry(const BEntry& other) = default;
    BEntry& operator=(const BEntry& other) = default;
    ~BEntry() = default;

    status_t InitCheck() const { return fStatus; }
    status_t SetTo(const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
    void Unset();

    bool Exists() const;
    bool IsFile() const;
    bool IsDirectory() const;
    bool IsSymLink() const;

    status_t GetRef(entry_ref* ref) const;
    status_t GetPath(BPath* path) const;
    // name must hold B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* name) const;
    status_t GetParent(BEntry* parent) const;
    status_t GetParent(BDirectory* parent) const;
    // Of the entry itself: a link's own times and node, not its target's.
    status_t GetStat(struct stat* st) const;
    status_t GetModificationTime(time_t* mtime) const;
    status_t GetNodeRef(node_ref* ref) const;

    // Renames within the folder, or moves when newName is a path; an existing
    // entry of that name is replaced only with clobber.
    status_t Rename(const char* newName, bool clobber = false);
    status_t Remove();

    bool operator==(const BEntry& other) const;
    bool operator!=(const BEntry& other) const { return !(*this == other); }

private:
    friend class BDirectory;
    friend class BNode;

    // The absolute path, its folder part canonical.
    const std::string& PathString() const { return fPath; }

    std::string fPath;
    status_t fStatus = B_NO_INIT;
};

// The reference of the entry at path (links not followed); the entry need not exist.
status_t get_ref_for_path(const char* path, entry_ref* ref);
