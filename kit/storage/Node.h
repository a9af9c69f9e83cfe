#pragma once

#include <ctime>
#include <string>
#include <sys/stat.h>
#include <support/SupportDefs.h>
#include <storage/EntryRef.h>

class BDirectory;
class BEntry;

// An open node (a file, folder or whatever a path names, links followed) with
// its attributes. Attributes are the node's user extended attributes ("user."
// and the name); a file system without them says so with B_UNSUPPORTED.
class BNode {
public:
    BNode() = default;
    BNode(const char* path);
    BNode(const entry_ref* ref);
    BNode(const BEntry* entry);
    BNode(const BDirectory* dir, const char* path);
    BNode(const BNode&) = delete;
    BNode& operator=(const BNode&) = delete;
    virtual ~BNode();

    status_t InitCheck() const { return fStatus; }
    status_t SetTo(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const BDirectory* dir, const char* path);
    virtual void Unset();

    status_t GetStat(struct stat* st) const;
    status_t GetNodeRef(node_ref* ref) const;
    status_t GetModificationTime(time_t* mtime) const;
    status_t Sync();

    // Attribute bytes from offset; the type is not kept by the file system.
    ssize_t ReadAttr(const char* name, type_code type, off_t offset, void* buffer, size_t length);
    ssize_t WriteAttr(const char* name, type_code type, off_t offset, const void* buffer,
        size_t length);
    status_t RemoveAttr(const char* name);
    // The size of an attribute, or a status code.
    ssize_t AttrSize(const char* name) const;

protected:
    friend class BEntry;

    // The path the node was opened by and its descriptor.
    const std::string& PathString() const { return fPath; }
    int Descriptor() const { return fDescriptor; }

    // Opens the node at an entry's path with open(2) flags. With pathOnly, a node
    // that cannot be read is still opened for its status and attributes.
    status_t Open(const BEntry& entry, int flags, mode_t mode, bool pathOnly);
    status_t SetStatus(status_t status) { return fStatus = status; }

private:
    std::string fPath;
    int fDescriptor = -1;
    bool fPathOnly = false;
    status_t fStatus = B_NO_INIT;
};
