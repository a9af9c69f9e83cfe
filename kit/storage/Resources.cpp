/*
 * Reads the resources section of a program or add-on file into memory and answers lookups by type
 * with id or name, or by index. SetTo copies the section into fSection, and Parse checks its table
 * and fills fItems with offsets into those bytes; the file is not needed afterwards. Pointers
 * handed out lead into fSection or fItems, so they hold only until the next SetTo or Unset, or the
 * end of the object.
 */
#include <storage/Resources.h>

#include <cstring>
#include <storage/ElfSection.h>
#include <storage/File.h>
#include <storage/ResourceFormat.h>

namespace {

// Puts the number together byte by byte, so neither the alignment of p nor the byte order of the
// machine matters. The bytes 01 02 00 00 give 1 + 2 * 256 = 513. Unsigned bytes keep values from
// 0x80 up from being sign-extended.
uint32 get32(const char* p)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    return uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24;
}

// Subtracting after the first test avoids a sum that could wrap. With size 12, offset 10 and
// length 5 fail, as 5 is more than 2; offset 12 with length 0 fits.
bool fits(uint64 offset, uint64 length, uint64 size)
{
    return offset <= size && length <= size - offset;
}

} // namespace

BResources::BResources(BFile* file, bool clobber)
{
    SetTo(file, clobber);
}

BResources::~BResources() = default;

status_t BResources::SetTo(BFile* file, bool)
{
    Unset();
    if (file == nullptr || file->InitCheck() != B_OK || !file->IsReadable())
        return fStatus = B_BAD_VALUE;
    status_t status = kit::read_elf_section(file, kit::resource_format::kSectionName,
        kit::resource_format::kMaxSectionSize, &fSection);
    // A file without the section is a valid, empty set of resources, not an error.
    if (status == B_NAME_NOT_FOUND)
        return fStatus = B_OK;
    if (status == B_OK)
        status = Parse();
    // Parse may have added entries before it met a bad one; Unset drops them all. It also resets
    // fStatus, so the error must be set after it.
    if (status != B_OK) {
        Unset();
        return fStatus = status;
    }
    return fStatus = B_OK;
}

void BResources::Unset()
{
    fSection.clear();
    fItems.clear();
    fStatus = B_NO_INIT;
}

status_t BResources::Parse()
{
    using namespace kit::resource_format;
    uint64 size = fSection.size();
    // The size is tested first so that memcmp and the reading of the count stay within the
    // section.
    if (size < kHeaderSize || std::memcmp(fSection.data(), kMagic, kMagicLength) != 0)
        return B_BAD_DATA;
    uint64 count = get32(fSection.data() + kMagicLength);
    // Bounds the count by the entries that have room after the header, which keeps the reads in
    // the loop inside the section. A section of 64 bytes has room for (64 - 16) / 24 = 2, so a
    // count of 3 is refused.
    if (count > (size - kHeaderSize) / kEntrySize)
        return B_BAD_DATA;
    for (uint64 index = 0; index < count; index++) {
        const char* entry = fSection.data() + kHeaderSize + index * kEntrySize;
        uint32 nameOffset = get32(entry + 8), nameLength = get32(entry + 12);
        uint32 dataOffset = get32(entry + 16), dataLength = get32(entry + 20);
        if (!fits(nameOffset, nameLength, size) || !fits(dataOffset, dataLength, size))
            return B_BAD_DATA;
        // The packer writes each type and id once; a table that repeats one is
        // damaged, and which of its copies is meant cannot be told.
        if (Find(get32(entry), int32(get32(entry + 4))) != nullptr)
            return B_BAD_DATA;
        // The name is copied because the section keeps it without a NUL, while GetResourceInfo
        // hands out a C string. The data stays in place and is known by offset and length, both
        // checked above.
        fItems.push_back({get32(entry), int32(get32(entry + 4)),
            std::string(fSection.data() + nameOffset, nameLength), dataOffset, dataLength});
    }
    return B_OK;
}

const BResources::Item* BResources::Find(type_code type, int32 id) const
{
    for (const Item& item : fItems) {
        if (item.type == type && item.id == id)
            return &item;
    }
    return nullptr;
}

// Names need not be unique, unlike ids within a type: the first match in table order wins. An
// empty name finds nothing, so an unnamed resource is reached by id or index.
const BResources::Item* BResources::Find(type_code type, const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (const Item& item : fItems) {
        if (item.type == type && item.name == name)
            return &item;
    }
    return nullptr;
}

const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
    const Item* item = Find(type, id);
    if (item == nullptr)
        return nullptr;
    if (outSize != nullptr)
        *outSize = item->size;
    // The bytes are not copied and no NUL follows them, so callers need outSize to know where they
    // end. It is left untouched when nothing is found.
    return fSection.data() + item->offset;
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
    const Item* item = Find(type, name);
    if (item == nullptr)
        return nullptr;
    if (outSize != nullptr)
        *outSize = item->size;
    return fSection.data() + item->offset;
}

bool BResources::HasResource(type_code type, int32 id)
{
    return Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char* name)
{
    return Find(type, name) != nullptr;
}

bool BResources::GetResourceInfo(type_code type, int32 id, const char** name, size_t* size)
{
    const Item* item = Find(type, id);
    if (item == nullptr)
        return false;
    // Each output is optional; the name pointer belongs to the stored item and must not be freed.
    if (name != nullptr)
        *name = item->name.c_str();
    if (size != nullptr)
        *size = item->size;
    return true;
}

bool BResources::GetResourceInfo(type_code type, const char* name, int32* id, size_t* size)
{
    const Item* item = Find(type, name);
    if (item == nullptr)
        return false;
    if (id != nullptr)
        *id = item->id;
    if (size != nullptr)
        *size = item->size;
    return true;
}

bool BResources::GetResourceInfo(int32 index, type_code* type, int32* id, const char** name,
    size_t* size)
{
    // The negative test comes first, as the cast would turn -1 into a huge number. Counting up
    // from 0 until this returns false visits the resources in table order.
    if (index < 0 || size_t(index) >= fItems.size())
        return false;
    const Item& item = fItems[size_t(index)];
    if (type != nullptr)
        *type = item.type;
    if (id != nullptr)
        *id = item.id;
    if (name != nullptr)
        *name = item.name.c_str();
    if (size != nullptr)
        *size = item.size;
    return true;
}
