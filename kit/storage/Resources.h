#pragma once

#include <memory>
#include <string>
#include <vector>
#include <support/SupportDefs.h>

class BFile;

// The resources of a program or add-on file: typed, numbered and optionally
// named byte blocks packed into the file's ".kit_resources" section at build
// time. A file without the section has none; a file whose section or headers
// are damaged has none either and says so by InitCheck.
class BResources {
public:
    BResources() = default;
    explicit BResources(BFile* file, bool clobber = false);
    ~BResources();
    BResources(const BResources&) = delete;
    BResources& operator=(const BResources&) = delete;

    // Reads the resources of an open, readable file; the file is not kept.
    status_t SetTo(BFile* file, bool clobber = false);
    void Unset();
    status_t InitCheck() const { return fStatus; }

    // The bytes stay owned by this object until it is set to another file.
    const void* LoadResource(type_code type, int32 id, size_t* outSize);
    const void* LoadResource(type_code type, const char* name, size_t* outSize);
    bool HasResource(type_code type, int32 id);
    bool HasResource(type_code type, const char* name);
    bool GetResourceInfo(type_code type, int32 id, const char** name, size_t* size);
    bool GetResourceInfo(type_code type, const char* name, int32* id, size_t* size);
    bool GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
        size_t* size);
    int32 CountResources() const { return int32(fItems.size()); }

private:
    struct Item {
        type_code type;
        int32 id;
        std::string name;
        size_t offset;
        size_t size;
    };

    const Item* Find(type_code type, int32 id) const;
    const Item* Find(type_code type, const char* name) const;
    status_t Parse();

    std::vector<char> fSection;
    std::vector<Item> fItems;
    status_t fStatus = B_NO_INIT;
};
