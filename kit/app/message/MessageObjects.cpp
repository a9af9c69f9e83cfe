// Fields whose values are not plain numbers: booleans, pointers, messengers, file
// references, strings and nested messages, each kept in its flattened byte form.
#include <app/Message.h>

#include <cstring>

#include "app/private/MessageCodec.h"
#include <app/message/MessageField.h>
#include <app/Messenger.h>
#include <storage/EntryRef.h>
#include "support/private/KitKeyMaker.h"

namespace {

// A messenger: team, port and handler token as 32-bit integers, then 1 when it
// aims at the preferred handler.
std::string flatten_messenger(const BMessenger& messenger)
{
    kit::KitKey key = kit::kit_key();
    // The three integers fill bytes 0 to 11 and the flag becomes byte 12, so a messenger item is
    // 13 bytes long.
    int32 parts[3] = {messenger.Team(), messenger.Port(key), messenger.Token(key)};
    std::string item(reinterpret_cast<const char*>(parts), sizeof(parts));
    item.push_back(messenger.IsPreferredTarget(kit::kit_key()) ? 1 : 0);
    return item;
}

// Needs an item of the 13 bytes that flatten_messenger writes. The integers are copied out because
// the bytes of a string need not be aligned for int32.
BMessenger unflatten_messenger(const std::string& item)
{
    int32 parts[3];
    std::memcpy(parts, item.data(), sizeof(parts));
    return BMessenger(kit::kit_key(), parts[0], parts[1], parts[2], item[12] != 0);
}

// A file reference travels in the storage kit's flattened form, which carries the
// folder's path too, so that it resolves in another process.
std::string flatten_ref(const entry_ref& ref)
{
    return kit::flatten_entry_ref(ref);
}

status_t unflatten_ref(const std::string& item, entry_ref* ref)
{
    // Decoding goes into a local reference, so the caller's one keeps its old value when the bytes
    // cannot be read.
    entry_ref found;
    status_t status = kit::unflatten_entry_ref(item.data(), item.size(), &found);
    if (status == B_OK)
        *ref = found;
    return status;
}

} // namespace

// The last argument of AddItem is true for the types whose items share one size, as here with one
// byte, and false for strings, references and nested messages.
status_t BMessage::AddBool(const char* name, bool value)
{
    char byte = value ? 1 : 0;
    return AddItem(name, B_BOOL_TYPE, &byte, 1, true);
}

// The finders and replacers without an index work on item 0, the first one added under the name.
status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_BOOL_TYPE, index, &item);
    // A byte other than 0 reads as true. With a null value pointer the call just tells whether the
    // item is there, a rule the other finders here share.
    if (status == B_OK && value != nullptr)
        *value = item->front() != 0;
    return status;
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    char byte = value ? 1 : 0;
    return ReplaceItem(name, B_BOOL_TYPE, index, &byte, 1);
}

bool BMessage::HasBool(const char* name, int32 index) const
{
    return HasData(name, B_BOOL_TYPE, index);
}

// Stores the address alone: the object is neither copied nor owned, and the value has no meaning
// in another process. Widening to 64 bits gives an item of 8 bytes whatever the pointer size of
// the build.
status_t BMessage::AddPointer(const char* name, const void* pointer)
{
    uint64 address = reinterpret_cast<uintptr_t>(pointer);
    return AddItem(name, B_POINTER_TYPE, &address, sizeof(address), true);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
    return FindPointer(name, 0, pointer);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_POINTER_TYPE, index, &item);
    if (status == B_OK && pointer != nullptr) {
        uint64 address;
        // Copied rather than read through a cast pointer, which would rely on the alignment of the
        // item's bytes. The value then narrows back to the width of a pointer.
        std::memcpy(&address, item->data(), sizeof(address));
        *pointer = reinterpret_cast<void*>(uintptr_t(address));
    }
    return status;
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
    return ReplacePointer(name, 0, pointer);
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
    uint64 address = reinterpret_cast<uintptr_t>(pointer);
    return ReplaceItem(name, B_POINTER_TYPE, index, &address, sizeof(address));
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
    return HasData(name, B_POINTER_TYPE, index);
}

// The messenger is broken down to its team, port and token, so the item holds an address and not a
// live object. The target may be gone by the time somebody reads it.
status_t BMessage::AddMessenger(const char* name, BMessenger messenger)
{
    std::string item = flatten_messenger(messenger);
    return AddItem(name, B_MESSENGER_TYPE, item.data(), item.size(), true);
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
    return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_MESSENGER_TYPE, index, &item);
    // The messenger is rebuilt from the stored numbers on each call, without asking here whether
    // its target still exists.
    if (status == B_OK && messenger != nullptr)
        *messenger = unflatten_messenger(*item);
    return status;
}

status_t BMessage::ReplaceMessenger(const char* name, BMessenger messenger)
{
    return ReplaceMessenger(name, 0, messenger);
}

// Builds the same 13 bytes as AddMessenger, so the new item fits a field whose items have one
// size.
status_t BMessage::ReplaceMessenger(const char* name, int32 index, BMessenger messenger)
{
    std::string item = flatten_messenger(messenger);
    return ReplaceItem(name, B_MESSENGER_TYPE, index, item.data(), item.size());
}

bool BMessage::HasMessenger(const char* name, int32 index) const
{
    return HasData(name, B_MESSENGER_TYPE, index);
}

// The stored length depends on the path and the name, hence false for the one-size argument. A
// null reference is refused before it is dereferenced.
status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    std::string item = flatten_ref(*ref);
    return AddItem(name, B_REF_TYPE, item.data(), item.size(), false);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_REF_TYPE, index, &item);
    // Finding the item is not enough: bytes that do not decode turn the result into the decoder's
    // error. Callers must therefore check the status before they use the reference.
    if (status == B_OK && ref != nullptr)
        status = unflatten_ref(*item, ref);
    return status;
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

// The new reference may flatten to another length than the old one, as the field was added without
// a fixed size.
status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    std::string item = flatten_ref(*ref);
    return ReplaceItem(name, B_REF_TYPE, index, item.data(), item.size());
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}

// The terminating NUL is counted and stored, so "abc" becomes an item of 4 bytes and an empty
// string one of 1 byte.
status_t BMessage::AddString(const char* name, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    return AddItem(name, B_STRING_TYPE, string, std::strlen(string) + 1, false);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_STRING_TYPE, index, &item);
    // The result points into the message's own item and is not a copy. It must not be freed, and
    // it is valid just as long as the item is neither changed nor destroyed.
    if (status == B_OK && string != nullptr)
        *string = item->c_str();
    return status;
}

status_t BMessage::FindString(const char* name, std::string* string) const
{
    return FindString(name, 0, string);
}

// Builds on the pointer form and copies the text, so the result outlives the message. The copy
// ends at the first NUL, even if the item was added as raw data with more bytes behind it.
status_t BMessage::FindString(const char* name, int32 index, std::string* string) const
{
    const char* found = nullptr;
    status_t status = FindString(name, index, &found);
    if (status == B_OK && string != nullptr)
        *string = found;
    return status;
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

// Stores the NUL as AddString does. The new text may be longer than the old, which can move the
// bytes and leave pointers from an earlier FindString dangling.
status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    return ReplaceItem(name, B_STRING_TYPE, index, string, std::strlen(string) + 1);
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

// Stores a flattened snapshot, so later changes to the given message do not show in the field. The
// snapshot is complete before the field is touched, which lets a message be added to itself.
status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    std::string item = kit::MessageCodec::Flatten(*message);
    return AddItem(name, B_MESSAGE_TYPE, item.data(), item.size(), false);
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    const std::string* item = nullptr;
    status_t status = FindItem(name, B_MESSAGE_TYPE, index, &item);
    // A null target returns before any decoding, so B_OK then says that the item exists and not
    // that its bytes form a readable message.
    if (status != B_OK || message == nullptr)
        return status;
    BMessage found;
    status = kit::MessageCodec::Unflatten(item->data(), item->size(), 0, &found);
    // Swapping in the finished message leaves the caller's one untouched when decoding fails, and
    // avoids a second copy of the fields.
    if (status == B_OK)
        message->Swap(found);
    return status;
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
    return ReplaceMessage(name, 0, message);
}

// To change a nested message, find it, edit the copy and put it back here; editing what
// FindMessage returned does not alter the stored item.
status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    std::string item = kit::MessageCodec::Flatten(*message);
    return ReplaceItem(name, B_MESSAGE_TYPE, index, item.data(), item.size());
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
    return HasData(name, B_MESSAGE_TYPE, index);
}
