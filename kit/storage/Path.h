#pragma once

#include <string>
#include <support/SupportDefs.h>

class BDirectory;
class BEntry;
struct entry_ref;

// An absolute path, kept normalised: no ".", "..", repeated or trailing slashes.
// With normalize set, links in its folder part are resolved as well, which needs
// that folder to exist.
class BPath {
public:
    BPath() = default;
    BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
    BPath(const BDirectory* dir, const char* leaf, bool normalize = false);
    BPath(const BEntry* entry);
    BPath(const entry_ref* ref);
    BPath(const BPath& other) = default;
    BPath& operator=(const BPath& other) = default;
    ~BPath() = default;

    status_t InitCheck() const { return fStatus; }
    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const BDirectory* dir, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const entry_ref* ref);
    void Unset();

    // Appends a relative path.
    status_t Append(const char* path, bool normalize = false);

    // nullptr while the path is not set.
    const char* Path() const;
    // The last component; empty for "/".
    const char* Leaf() const;
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const;
    bool operator==(const char* path) const;
    bool operator!=(const BPath& other) const { return !(*this == other); }
    bool operator!=(const char* path) const { return !(*this == path); }

private:
    status_t SetNormalized(const std::string& path, bool normalize);

    std::string fPath;
    status_t fStatus = B_NO_INIT;
};
