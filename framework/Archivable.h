#pragma once

#include <string>
#include <support/SupportDefs.h>

class BEntry;
class BMessage;
class BRect;
struct entry_ref;

namespace tovali {

// The base of every record kept in an archive file: one flattened message per
// file. A derived record adds its fields in Archive and takes them back in
// Unarchive with the Find readers below, which keep the caller's value whenever a
// key is absent or holds another type, so a partial file leaves defaults standing.
class TArchivable {
public:
    virtual ~TArchivable() = default;
    virtual bool Archive(BMessage* archive);
    virtual bool Unarchive(const BMessage& archive);

    // False when the file cannot be opened, holds no flattened message, or the
    // record refuses it.
    bool Load(const BEntry& file);
    // Writes beside the file and replaces it only when everything was written, so
    // a failed save leaves the earlier file as it was.
    bool Save(const BEntry& file);

    status_t FindString(const BMessage& archive, const char* name, std::string* value) const;
    status_t FindString(const BMessage& archive, const char* name, int32 index,
        std::string* value) const;
    status_t FindString(const BMessage& archive, const char* name, const char** value) const;
    status_t FindString(const BMessage& archive, const char* name, int32 index,
        const char** value) const;
    status_t FindRef(const BMessage& archive, const char* name, entry_ref* value) const;
    status_t FindRef(const BMessage& archive, const char* name, int32 index,
        entry_ref* value) const;
    status_t FindRect(const BMessage& archive, const char* name, BRect* value) const;
    status_t FindRect(const BMessage& archive, const char* name, int32 index,
        BRect* value) const;
    status_t FindMessage(const BMessage& archive, const char* name, BMessage* value) const;
    status_t FindMessage(const BMessage& archive, const char* name, int32 index,
        BMessage* value) const;
    status_t FindInt64(const BMessage& archive, const char* name, int64* value) const;
    status_t FindInt64(const BMessage& archive, const char* name, int32 index,
        int64* value) const;
    status_t FindInt32(const BMessage& archive, const char* name, int32* value) const;
    status_t FindInt32(const BMessage& archive, const char* name, int32 index,
        int32* value) const;
    status_t FindFloat(const BMessage& archive, const char* name, float* value) const;
    status_t FindFloat(const BMessage& archive, const char* name, int32 index,
        float* value) const;
    status_t FindDouble(const BMessage& archive, const char* name, double* value) const;
    status_t FindDouble(const BMessage& archive, const char* name, int32 index,
        double* value) const;
    status_t FindBool(const BMessage& archive, const char* name, bool* value) const;
    status_t FindBool(const BMessage& archive, const char* name, int32 index,
        bool* value) const;
    // Sets both data and numBytes only on success.
    status_t FindData(const BMessage& archive, const char* name, type_code type,
        const void** data, ssize_t* numBytes) const;
    status_t FindData(const BMessage& archive, const char* name, type_code type, int32 index,
        const void** data, ssize_t* numBytes) const;
};

} // namespace tovali
