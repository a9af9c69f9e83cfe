/*
 * Keeps entry references, each owning a heap copy of its leaf name, and turns them into bytes and
 * back. Copying and assignment go through set_name, so two references never share a name.
 * Flattening adds the folder's path when NodePathCache finds it; unflattening resolves that path
 * to this system's numbers and hands them to the cache for later lookups.
 */
#include <storage/EntryRef.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <storage/NodePathCache.h>
#include <storage/PathUtilities.h>

entry_ref::entry_ref() = default;

entry_ref::entry_ref(dev_t dev, ino_t dir, const char* leaf) : device(dev), directory(dir)
{
    set_name(leaf);
}

entry_ref::entry_ref(const entry_ref& other) : device(other.device), directory(other.directory)
{
    set_name(other.name);
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
    // Needed because set_name frees the old name before copying: self-assignment would copy from
    // freed memory.
    if (this != &other) {
        device = other.device;
        directory = other.directory;
        set_name(other.name);
    }
    return *this;
}

entry_ref::~entry_ref()
{
    std::free(name);
}

// Null clears the name and succeeds; after a failed copy the name is null too.
status_t entry_ref::set_name(const char* leaf)
{
    std::free(name);
    name = nullptr;
    if (leaf == nullptr)
        return B_OK;
    name = strdup(leaf);
    return name != nullptr ? B_OK : B_NO_MEMORY;
}

bool entry_ref::operator==(const entry_ref& other) const
{
    if (device != other.device || directory != other.directory)
        return false;
    // Two null names are equal, a null and a string are not; strcmp gets no null.
    if (name == nullptr || other.name == nullptr)
        return name == other.name;
    return std::strcmp(name, other.name) == 0;
}

namespace kit {

bool last_known_path(const entry_ref& ref, std::string* path)
{
    std::string folder;
    if (ref.name == nullptr || !NodePathCache::FindLastKnown(ref.device, ref.directory, &folder))
        return false;
    *path = join_path(folder, ref.name);
    return true;
}

std::string flatten_entry_ref(const entry_ref& ref)
{
    uint64 parts[2] = {uint64(ref.device), uint64(ref.directory)};
    std::string flat(reinterpret_cast<const char*>(parts), sizeof(parts));
    // Without a name the form ends at 16 bytes, since a path written here would be read back as
    // the name.
    if (ref.name == nullptr)
        return flat;
    flat.append(ref.name, std::strlen(ref.name) + 1);
    std::string folder;
    // Name "a.txt" in folder "/tmp" gives 16 + 6 + 5 = 27 bytes.
    if (NodePathCache::Find(ref.device, ref.directory, &folder))
        flat.append(folder.c_str(), folder.size() + 1);
    return flat;
}

status_t unflatten_entry_ref(const void* data, size_t size, entry_ref* ref)
{
    uint64 parts[2];
    if (data == nullptr || ref == nullptr || size < sizeof(parts))
        return B_BAD_VALUE;
    const char* bytes = static_cast<const char*>(data);
    std::memcpy(parts, bytes, sizeof(parts));
    // Filled apart from *ref, which stays unchanged on every error return.
    entry_ref found{dev_t(parts[0]), ino_t(parts[1]), nullptr};
    const char* next = bytes + sizeof(parts);
    const char* end = bytes + size;
    if (next < end) {
        // The NUL must lie within the remaining bytes before set_name may copy, as strdup reads
        // until it meets one.
        const char* nameEnd = static_cast<const char*>(std::memchr(next, '\0', size_t(end - next)));
        if (nameEnd == nullptr)
            return B_BAD_DATA;
        if (found.set_name(next) != B_OK)
            return B_NO_MEMORY;
        next = nameEnd + 1;
    }
    if (next < end) {
        const char* pathEnd = static_cast<const char*>(std::memchr(next, '\0', size_t(end - next)));
        if (pathEnd == nullptr)
            return B_BAD_DATA;
        std::string folder;
        struct stat st;
        // A path that is relative or no longer leads to a folder is no error: the stored numbers
        // stand.
        if (next[0] == '/' && canonical_folder(next, &folder) == B_OK
            && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found.device = st.st_dev;
            found.directory = st.st_ino;
            NodePathCache::Remember(st.st_dev, st.st_ino, folder);
        }
    }
    *ref = found;
    return B_OK;
}

} // namespace kit
