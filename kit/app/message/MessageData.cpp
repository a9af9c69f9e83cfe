/*
 * Gives raw access to a message's items by name, type and index. Writes have their content checked
 * by the codec before AddItem or ReplaceItem applies the field's own rules; reads go through
 * FindItem and hand out pointers into the message instead of copies.
 */
#include <app/Message.h>

#include "app/private/MessageCodec.h"
#include <app/message/MessageField.h>

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
    bool isFixedSize, int32)
{
    // The size is tested first because a negative one, turned into size_t, would describe a huge
    // view. Empty items are refused too.
    if (numBytes <= 0 || data == nullptr
        || !kit::MessageCodec::ValidItem(type, std::string_view(static_cast<const char*>(data),
            size_t(numBytes)), 0))
        return B_BAD_VALUE;
    return AddItem(name, type, data, size_t(numBytes), isFixedSize);
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
    ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
    ssize_t* numBytes) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, type, index, &item);
    if (status != B_OK)
        return status;
    // Valid only until the item is replaced or removed, or the message destroyed.
    if (data != nullptr)
        *data = item->data();
    if (numBytes != nullptr)
        *numBytes = ssize_t(item->size());
    return B_OK;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
    ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
    ssize_t numBytes)
{
    // B_ANY_TYPE is stopped here because ReplaceItem would accept it for a field of whatever type.
    if (numBytes <= 0 || data == nullptr || type == B_ANY_TYPE
        || !kit::MessageCodec::ValidItem(type, std::string_view(static_cast<const char*>(data),
            size_t(numBytes)), 0))
        return B_BAD_VALUE;
    return ReplaceItem(name, type, index, data, size_t(numBytes));
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const std::string* item = nullptr;
    return FindItem(name, type, index, &item) == B_OK;
}
