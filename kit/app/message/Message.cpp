/*
 * Stores a message as a list of named fields, each with one type code and its items as byte
 * strings. AddItem, FindItem and ReplaceItem hold the rules on type, index and size that raw data
 * access builds on. Lookup is a linear search by name, and names stay unique because AddItem
 * extends an existing field and Rename refuses a name in use. A field is created with its first
 * item and removed with its last, so the size checks can rely on a first item being there.
 */
#include <app/Message.h>

#include <cstring>
#include <utility>

#include <app/message/MessageField.h>

namespace kit {

// A result of 0 means the type sets no size, and AddItem then leaves the choice to its caller.
size_t fixed_item_size(type_code type)
{
    switch (type) {
    case B_BOOL_TYPE:
    case B_INT8_TYPE:
        return 1;
    case B_INT16_TYPE:
        return 2;
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
        return 4;
    case B_INT64_TYPE:
    case B_DOUBLE_TYPE:
    case B_POINTER_TYPE:
    case B_POINT_TYPE:
        return 8;
    case B_MESSENGER_TYPE:
        return 13;
    case B_RECT_TYPE:
        return 16;
    default:
        return 0;
    }
}

} // namespace kit

BMessage::BMessage() = default;

BMessage::BMessage(uint32 command) : what(command) {}

// The routing is copied as well, which is why BMessenger resets the delivery marks in the copies
// it sends.
BMessage::BMessage(const BMessage& other)
    : what(other.what), fRouting(other.fRouting), fFields(other.fFields),
      fCurrentSpecifier(other.fCurrentSpecifier)
{
}

BMessage& BMessage::operator=(const BMessage& other)
{
    if (this != &other) {
        // All copying happens before this message is touched, so if it throws for lack of memory
        // the old content is still whole.
        BMessage copy(other);
        Swap(copy);
    }
    return *this;
}

BMessage::~BMessage() = default;

// Assignment relies on this exchanging the same members the copy constructor copies. A member
// added to one must be added to the other, or assignment loses it.
void BMessage::Swap(BMessage& other)
{
    std::swap(what, other.what);
    std::swap(fRouting, other.fRouting);
    fFields.swap(other.fFields);
    std::swap(fCurrentSpecifier, other.fCurrentSpecifier);
}

// The pointer leads into fFields and must not be used after a field has been added or removed.
kit::MessageField* BMessage::Field(const char* name)
{
    return const_cast<kit::MessageField*>(std::as_const(*this).Field(name));
}

const kit::MessageField* BMessage::Field(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const kit::MessageField& field : fFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

// The first item fixes the field's type and whether its items share one size; the fixedSize of
// later calls is ignored. If a type without a set size starts with a 6-byte item and fixedSize
// true, a 5-byte item is refused later with B_BAD_VALUE.
status_t BMessage::AddItem(const char* name, type_code type, const void* data, size_t size,
    bool fixedSize)
{
    if (name == nullptr || data == nullptr || type == B_ANY_TYPE)
        return B_BAD_VALUE;
    size_t required = kit::fixed_item_size(type);
    if (required != 0 && size != required)
        return B_BAD_VALUE;
    kit::MessageField* field = Field(name);
    if (field == nullptr) {
        kit::MessageField added;
        added.name = name;
        added.type = type;
        // A type with a set size makes the field fixed even if the caller passed false.
        added.fixedSize = required != 0 || fixedSize;
        added.items.emplace_back(static_cast<const char*>(data), size);
        fFields.push_back(std::move(added));
        return B_OK;
    }
    if (field->type != type)
        return B_BAD_TYPE;
    if (field->fixedSize && field->items.front().size() != size)
        return B_BAD_VALUE;
    field->items.emplace_back(static_cast<const char*>(data), size);
    return B_OK;
}

// On success item points at the stored string itself, so it holds only until the field is changed
// or removed. On failure item is left as it was.
status_t BMessage::FindItem(const char* name, type_code type, int32 index,
    const std::string** item) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    const kit::MessageField* field = Field(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || size_t(index) >= field->items.size())
        return B_BAD_INDEX;
    *item = &field->items[index];
    return B_OK;
}

status_t BMessage::ReplaceItem(const char* name, type_code type, int32 index, const void* data,
    size_t size)
{
    if (name == nullptr || data == nullptr)
        return B_BAD_VALUE;
    kit::MessageField* field = Field(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    if (index < 0 || size_t(index) >= field->items.size())
        return B_BAD_INDEX;
    // Holds even for a field with a single item: its size cannot be changed by replacing it, only
    // by removing the field and adding it again.
    if (field->fixedSize && field->items.front().size() != size)
        return B_BAD_VALUE;
    field->items[index].assign(static_cast<const char*>(data), size);
    return B_OK;
}

// The index counts only fields of the requested type. With an int32 "a", a string "b" and an int32
// "c", B_INT32_TYPE and index 1 find "c". The name returned is the message's own storage: the
// caller must not write to it or free it, and it ends with the field or a rename.
status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
    type_code* typeFound, int32* countFound) const
{
    if (index < 0)
        return B_BAD_INDEX;
    int32 seen = 0;
    for (const kit::MessageField& field : fFields) {
        if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
            continue;
        if (seen++ != index)
            continue;
        if (nameFound != nullptr)
            *nameFound = const_cast<char*>(field.name.c_str());
        if (typeFound != nullptr)
            *typeFound = field.type;
        if (countFound != nullptr)
            *countFound = int32(field.items.size());
        return B_OK;
    }
    // B_BAD_TYPE means no field has the requested type. An index past the last match, or an empty
    // message asked for B_ANY_TYPE, gives B_BAD_INDEX.
    return seen == 0 && typeRequested != B_ANY_TYPE ? B_BAD_TYPE : B_BAD_INDEX;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    const kit::MessageField* field = Field(name);
    if (field == nullptr)
        return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
    if (typeFound != nullptr)
        *typeFound = field->type;
    if (countFound != nullptr)
        *countFound = int32(field->items.size());
    return B_OK;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
    const kit::MessageField* field = Field(name);
    if (field == nullptr)
        return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
    if (typeFound != nullptr)
        *typeFound = field->type;
    if (fixedSize != nullptr)
        *fixedSize = field->fixedSize;
    return B_OK;
}

int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const kit::MessageField& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

// The platform's own messages have codes of an underscore and an upper-case letter
// first, as '_QRQ' and '_MDN'.
bool BMessage::IsSystem() const
{
    // The first character of a code sits in its top byte, so '_QRQ' yields '_' and 'Q' here and
    // passes, while '_abc' fails on its lower-case letter.
    char first = char(what >> 24);
    char second = char(what >> 16);
    return first == '_' && second >= 'A' && second <= 'Z';
}

bool BMessage::IsReply() const
{
    return fRouting.isReply;
}

status_t BMessage::Rename(const char* oldName, const char* newName)
{
    if (oldName == nullptr || newName == nullptr)
        return B_BAD_VALUE;
    kit::MessageField* field = Field(oldName);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // Must come before the test for a name in use, which would find the field itself and refuse.
    if (std::strcmp(oldName, newName) == 0)
        return B_OK;
    if (Field(newName) != nullptr)
        return B_NAME_IN_USE;
    field->name = newName;
    return B_OK;
}

status_t BMessage::RemoveData(const char* name, int32 index)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    kit::MessageField* field = Field(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (index < 0 || size_t(index) >= field->items.size())
        return B_BAD_INDEX;
    // Going through RemoveName keeps empty fields out of the list and also applies its handling of
    // "specifiers".
    if (field->items.size() == 1)
        return RemoveName(name);
    // Later items move down by one: after index 0 of three is removed, the old item 1 is found at
    // 0. A loop that removes several should run from the end.
    field->items.erase(field->items.begin() + index);
    return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    kit::MessageField* field = Field(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    // The distance from the start of the vector's storage turns the pointer from Field into an
    // index.
    fFields.erase(fFields.begin() + (field - fFields.data()));
    // The current specifier has no meaning without this field, so it goes back to the same -1 that
    // MakeEmpty sets.
    if (std::strcmp(name, "specifiers") == 0)
        fCurrentSpecifier = -1;
    return B_OK;
}

// Leaves what and the routing as they are.
status_t BMessage::MakeEmpty()
{
    fFields.clear();
    fCurrentSpecifier = -1;
    return B_OK;
}
