/*
 * Moves a record between its fields and a file holding one flattened message. Load reads and
 * unflattens the file and then hands the message to the virtual Unarchive; Save lets the virtual
 * Archive fill a message, flattens it and passes the bytes to replace_state_file. The Find readers
 * are what an Unarchive override uses to take fields back: the forms without an index ask for
 * index 0, and the indexed ones write to the caller's variable only when the lookup succeeds.
 */
#include "framework/Archivable.h"

#include <app/Message.h>
#include <interface/Rect.h>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <storage/File.h>
#include <storage/Path.h>
#include <string>

#include "framework/SafeFile.h"

namespace tovali {

namespace {

// Looks the value up into a temporary and hands it over only on success, so the
// caller's default survives a missing key or a field of another type.
template <typename T, typename Lookup>
status_t find_into(T* value, Lookup lookup)
{
    // The lookup writes to this local, so whatever a failed one leaves behind is dropped. With a
    // caller's value of 5 and no such key, the value stays 5 and the error status is returned.
    T found{};
    status_t status = lookup(&found);
    if (status == B_OK)
        *value = found;
    return status;
}

} // namespace

// The base adds no fields and agrees, so a record without an override saves an empty message.
bool TArchivable::Archive(BMessage*)
{
    return true;
}

// Accepts every message without reading it; an override returns false to make Load fail.
bool TArchivable::Unarchive(const BMessage&)
{
    return true;
}

bool TArchivable::Load(const BEntry& file)
{
    // The file is outside input: it is read whole and unflattened within its size.
    BFile stream(&file, B_READ_ONLY);
    off_t size = 0;
    // An empty file is refused here, so the buffer below has at least one byte.
    if (stream.InitCheck() != B_OK || stream.GetSize(&size) != B_OK || size <= 0)
        return false;
    std::string flat(size_t(size), '\0');
    // A short read counts as a failure, since a cut-off message must not reach Unflatten.
    if (stream.ReadAt(0, flat.data(), flat.size()) != ssize_t(flat.size()))
        return false;
    BMessage archive;
    if (archive.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK)
        return false;
    // The record has the last word. Nothing is rolled back here, so fields an override has set
    // before it returns false keep their new values.
    return Unarchive(archive);
}

bool TArchivable::Save(const BEntry& file)
{
    // The record is archived and flattened before the file is touched, so a
    // record that refuses leaves the earlier file as it was.
    BMessage archive;
    if (!Archive(&archive))
        return false;
    ssize_t size = archive.FlattenedSize();
    // A negative size is an error code; converted to size_t it would ask for an enormous buffer.
    if (size < 0)
        return false;
    std::string flat(size_t(size), '\0');
    if (archive.Flatten(flat.data(), size) != B_OK)
        return false;
    BPath path;
    // The path is needed because replace_state_file works by name; an entry that yields none fails
    // before anything is written.
    return file.GetPath(&path) == B_OK && replace_state_file(path.Path(), flat) == B_OK;
}

status_t TArchivable::FindString(const BMessage& archive, const char* name,
    std::string* value) const
{
    return FindString(archive, name, 0, value);
}

status_t TArchivable::FindString(const BMessage& archive, const char* name, int32 index,
    std::string* value) const
{
    return find_into(value, [&](std::string* v) { return archive.FindString(name, index, v); });
}

status_t TArchivable::FindString(const BMessage& archive, const char* name,
    const char** value) const
{
    return FindString(archive, name, 0, value);
}

// The pointer handed out refers to text owned by archive, so it must not be used after the message
// is changed or destroyed. The std::string form gives a copy that has no such limit.
status_t TArchivable::FindString(const BMessage& archive, const char* name, int32 index,
    const char** value) const
{
    return find_into(value, [&](const char** v) { return archive.FindString(name, index, v); });
}

status_t TArchivable::FindRef(const BMessage& archive, const char* name, entry_ref* value) const
{
    return FindRef(archive, name, 0, value);
}

status_t TArchivable::FindRef(const BMessage& archive, const char* name, int32 index,
    entry_ref* value) const
{
    return find_into(value, [&](entry_ref* v) { return archive.FindRef(name, index, v); });
}

status_t TArchivable::FindRect(const BMessage& archive, const char* name, BRect* value) const
{
    return FindRect(archive, name, 0, value);
}

status_t TArchivable::FindRect(const BMessage& archive, const char* name, int32 index,
    BRect* value) const
{
    return find_into(value, [&](BRect* v) { return archive.FindRect(name, index, v); });
}

status_t TArchivable::FindMessage(const BMessage& archive, const char* name,
    BMessage* value) const
{
    return FindMessage(archive, name, 0, value);
}

// On success the caller's message is replaced as a whole; its earlier fields are not merged with
// those found.
status_t TArchivable::FindMessage(const BMessage& archive, const char* name, int32 index,
    BMessage* value) const
{
    return find_into(value, [&](BMessage* v) { return archive.FindMessage(name, index, v); });
}

status_t TArchivable::FindInt64(const BMessage& archive, const char* name, int64* value) const
{
    return FindInt64(archive, name, 0, value);
}

status_t TArchivable::FindInt64(const BMessage& archive, const char* name, int32 index,
    int64* value) const
{
    return find_into(value, [&](int64* v) { return archive.FindInt64(name, index, v); });
}

status_t TArchivable::FindInt32(const BMessage& archive, const char* name, int32* value) const
{
    return FindInt32(archive, name, 0, value);
}

status_t TArchivable::FindInt32(const BMessage& archive, const char* name, int32 index,
    int32* value) const
{
    return find_into(value, [&](int32* v) { return archive.FindInt32(name, index, v); });
}

status_t TArchivable::FindFloat(const BMessage& archive, const char* name, float* value) const
{
    return FindFloat(archive, name, 0, value);
}

status_t TArchivable::FindFloat(const BMessage& archive, const char* name, int32 index,
    float* value) const
{
    return find_into(value, [&](float* v) { return archive.FindFloat(name, index, v); });
}

status_t TArchivable::FindDouble(const BMessage& archive, const char* name, double* value) const
{
    return FindDouble(archive, name, 0, value);
}

status_t TArchivable::FindDouble(const BMessage& archive, const char* name, int32 index,
    double* value) const
{
    return find_into(value, [&](double* v) { return archive.FindDouble(name, index, v); });
}

status_t TArchivable::FindBool(const BMessage& archive, const char* name, bool* value) const
{
    return FindBool(archive, name, 0, value);
}

status_t TArchivable::FindBool(const BMessage& archive, const char* name, int32 index,
    bool* value) const
{
    return find_into(value, [&](bool* v) { return archive.FindBool(name, index, v); });
}

status_t TArchivable::FindData(const BMessage& archive, const char* name, type_code type,
    const void** data, ssize_t* numBytes) const
{
    return FindData(archive, name, type, 0, data, numBytes);
}

// Two outputs have to change together, so this reader does by hand what find_into does for one.
// The data is not copied: the pointer leads into archive and is good only while that message lives
// unchanged.
status_t TArchivable::FindData(const BMessage& archive, const char* name, type_code type,
    int32 index, const void** data, ssize_t* numBytes) const
{
    const void* foundData = nullptr;
    ssize_t foundBytes = 0;
    status_t status = archive.FindData(name, type, index, &foundData, &foundBytes);
    if (status == B_OK) {
        *data = foundData;
        *numBytes = foundBytes;
    }
    return status;
}

} // namespace tovali
