/*
 * Builds absolute, normalised paths from text, folders, entries and references. Text goes through
 * SetNormalized, which stores a path only once it is complete; a folder is first turned into its
 * own path, and a reference into a BEntry that fills this object. The setters clear the old value
 * first, so after a failure the path is unset and Path returns nullptr.
 */
#include <storage/Path.h>

#include <cstring>
#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <storage/PathUtilities.h>

BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
    SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
{
    SetTo(dir, leaf, normalize);
}

BPath::BPath(const BEntry* entry)
{
    SetTo(entry);
}

BPath::BPath(const entry_ref* ref)
{
    SetTo(ref);
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
    // This empties fPath before path is read, so path must not point into this object's own text.
    Unset();
    // An absolute leaf is refused rather than taken in place of path; a null or empty leaf adds
    // nothing.
    if (path == nullptr || path[0] == '\0' || (leaf != nullptr && leaf[0] == '/'))
        return fStatus = B_BAD_VALUE;
    std::string full = path;
    if (leaf != nullptr && leaf[0] != '\0')
        full = kit::join_path(full, leaf);
    return SetNormalized(full, normalize);
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
    Unset();
    BEntry entry;
    if (dir == nullptr || dir->GetEntry(&entry) != B_OK)
        return fStatus = B_BAD_VALUE;
    BPath folder(&entry);
    if (folder.InitCheck() != B_OK)
        return fStatus = folder.InitCheck();
    return SetTo(folder.Path(), leaf, normalize);
}

status_t BPath::SetTo(const BEntry* entry)
{
    Unset();
    if (entry == nullptr)
        return fStatus = B_BAD_VALUE;
    // GetPath is given this object to fill, and its result becomes the final status.
    return fStatus = entry->GetPath(this);
}

status_t BPath::SetTo(const entry_ref* ref)
{
    Unset();
    if (ref == nullptr)
        return fStatus = B_BAD_VALUE;
    BEntry entry(ref);
    if (entry.InitCheck() != B_OK)
        return fStatus = entry.InitCheck();
    return SetTo(&entry);
}

void BPath::Unset()
{
    fPath.clear();
    fStatus = B_NO_INIT;
}

status_t BPath::Append(const char* path, bool normalize)
{
    if (fStatus != B_OK)
        return fStatus;
    if (path == nullptr || path[0] == '/')
        return B_BAD_VALUE;
    if (path[0] == '\0')
        return B_OK;
    // Built in a second object because SetTo clears its target first; a failure thus leaves this
    // path as it was. "/a/b" with "../c" appended becomes "/a/c".
    BPath appended(fPath.c_str(), path, normalize);
    if (appended.InitCheck() != B_OK)
        return appended.InitCheck();
    *this = appended;
    return B_OK;
}

const char* BPath::Path() const
{
    return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    if (fStatus != B_OK)
        return nullptr;
    // A stored path has at least one slash, so rfind always finds one. In "/a/b" it is at 2 and
    // the leaf starts at 3; for "/" the result points at the closing NUL.
    return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    // split_path would give "/" as its own folder, and a loop climbing through parents would never
    // end.
    if (fPath == "/")
        return B_ENTRY_NOT_FOUND;
    std::string folder, leaf;
    kit::split_path(fPath, &folder, &leaf);
    // folder is a local copy, so parent may be this very object.
    return parent->SetTo(folder.c_str());
}

bool BPath::operator==(const BPath& other) const
{
    return fStatus == other.fStatus && fPath == other.fPath;
}

bool BPath::operator==(const char* path) const
{
    // A null pointer equals a path that is not set, and nothing else.
    if (path == nullptr || fStatus != B_OK)
        return path == nullptr && fStatus != B_OK;
    return fPath == path;
}

status_t BPath::SetNormalized(const std::string& path, bool normalize)
{
    std::string normalized;
    if (!kit::normalize_path(path.c_str(), &normalized))
        return fStatus = B_BAD_VALUE;
    // Only the folder is resolved; the leaf may be a link or not exist yet. If /link leads to
    // /data, "/link/x" becomes "/data/x". The root has no leaf to split off and is left out.
    if (normalize && normalized != "/") {
        std::string folder, leaf, canonical;
        kit::split_path(normalized, &folder, &leaf);
        status_t status = kit::canonical_folder(folder, &canonical);
        if (status != B_OK)
            return fStatus = status;
        normalized = kit::join_path(canonical, leaf);
    }
    fPath = normalized;
    return fStatus = B_OK;
}
