/*
 * Defines a message as a plain value: a public command code beside private named fields, routing
 * data and a specifier position. Callers put values in through the Add methods, read them through
 * Find and Has, and change them through Replace, naming the field and leaving the type to the
 * method or passing a type code. Filters read the command and delivery information before a
 * handler gets the message. The class has no lock of its own, so threads that share a message must
 * take turns.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>
#include <support/KitKey.h>
#include <support/SupportDefs.h>
#include <support/Point.h>
#include <support/Rect.h>
#include <app/message/MessageRouting.h>

class BDataIO;
class BHandler;
class BMessenger;
class BString;
struct entry_ref;

namespace kit {
// Still incomplete here, although fFields is a vector of it. The language allows that for a
// std::vector member as long as the type is complete wherever the vector's members are used, so
// the constructors, assignment and destructor must be defined where MessageField is known in full.
struct MessageField;
class MessageCodec;
}

// Specifier kinds of scripting messages.
enum {
    // Kinds without a number count up from the one before: after direct at 1 come index 2, reverse
    // index 3, range 4, reverse range 5, name 6 and id 7. A kind inserted among them would
    // renumber those after it.
    B_NO_SPECIFIER = 0,
    B_DIRECT_SPECIFIER = 1,
    B_INDEX_SPECIFIER,
    B_REVERSE_INDEX_SPECIFIER,
    B_RANGE_SPECIFIER,
    B_REVERSE_RANGE_SPECIFIER,
    B_NAME_SPECIFIER,
    B_ID_SPECIFIER,
    B_SPECIFIERS_END = 128,
};

// A message: a command code and typed, named fields, each holding one or more
// values of one type. Fields keep the order in which they were first added.
class BMessage {
public:
    uint32 what = 0;

    BMessage();
    explicit BMessage(uint32 command);
    // Declaring the copy operations keeps the compiler from supplying moves, so std::move on a
    // message still copies it. To hand a message on without a copy, pass a pointer, as the queue
    // does.
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    // Not virtual, so an object of a derived class must not be deleted through a BMessage pointer,
    // which is how the queue deletes. Deleting a message whose sender waits can answer that
    // sender, so do it without holding the queue's lock.
    ~BMessage();

    // Field information. The index form walks fields of the requested type (or of
    // every type with B_ANY_TYPE) in field order.
    status_t GetInfo(type_code typeRequested, int32 index, char** nameFound, type_code* typeFound,
        int32* countFound = nullptr) const;
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
    // The last pointer picks the form: int32 asks for the count, bool for the fixed size flag. A
    // bare nullptr there fits both and does not compile.
    status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
    int32 CountNames(type_code type) const;
    bool IsEmpty() const;
    bool IsSystem() const;
    bool IsReply() const;
    void PrintToStream() const;
    status_t Rename(const char* oldName, const char* newName);

    // Delivery information.
    bool WasDelivered() const;
    bool IsSourceWaiting() const;
    // BMessageFilter::Matches combines this with WasDropped to tell whether a filter applies.
    bool IsSourceRemote() const;
    BMessenger ReturnAddress() const;
    const BMessage* Previous() const;
    bool WasDropped() const;
    BPoint DropPoint(BPoint* offset = nullptr) const;

    // Replies go to the return address; a synchronous sender waits for exactly one.
    status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
    // A literal nullptr as second argument fits both the BHandler and the BMessage overloads and
    // is ambiguous; leave the argument out to get the BHandler form.
    status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr,
        bigtime_t timeout = B_INFINITE_TIMEOUT);
    status_t SendReply(BMessage* reply, BMessenger replyTo, bigtime_t timeout = B_INFINITE_TIMEOUT);
    status_t SendReply(uint32 command, BMessage* replyToReply);
    status_t SendReply(BMessage* reply, BMessage* replyToReply,
        bigtime_t sendTimeout = B_INFINITE_TIMEOUT, bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

    // Flattening. The sized Unflatten is the one to use for outside input: it
    // never reads past size bytes.
    ssize_t FlattenedSize() const;
    status_t Flatten(char* buffer, ssize_t size) const;
    status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
    status_t Unflatten(const char* flatBuffer);
    status_t Unflatten(const char* flatBuffer, ssize_t size);
    status_t Unflatten(BDataIO* stream);

    // Scripting specifiers.
    status_t AddSpecifier(const char* property);
    // A number selects this form and a string the name form. A literal 0 also lands here, because
    // int32 is a better match for it than a null pointer.
    status_t AddSpecifier(const char* property, int32 index);
    status_t AddSpecifier(const char* property, int32 index, int32 range);
    status_t AddSpecifier(const char* property, const char* name);
    status_t AddSpecifier(const BMessage* specifier);
    status_t SetCurrentSpecifier(int32 index);
    // Const, so asking does not move fCurrentSpecifier. Outputs after the index may be left out.
    status_t GetCurrentSpecifier(int32* index, BMessage* specifier = nullptr, int32* what = nullptr,
        const char** property = nullptr) const;
    bool HasSpecifiers() const;
    status_t PopSpecifier();

    status_t AddRect(const char* name, BRect rect);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddString(const char* name, const char* string);
    status_t AddString(const char* name, const BString& string);
    status_t AddInt8(const char* name, int8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    // There is no size, so only the address can be stored, not what it points to; the sender must
    // keep the object alive until the receiver is done. FindPointer gives the address back without
    // its const.
    status_t AddPointer(const char* name, const void* pointer);
    status_t AddMessenger(const char* name, BMessenger messenger);
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddMessage(const char* name, const BMessage* message);
    // The raw form: a void pointer carries neither type nor length, so both must be given. Pass
    // false for isFixedSize when the values of the field may differ in length.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
        bool isFixedSize = true, int32 count = 1);

    status_t RemoveData(const char* name, int32 index = 0);
    status_t RemoveName(const char* name);
    status_t MakeEmpty();

    // A failed Find leaves the caller's output as it was.
    status_t FindRect(const char* name, BRect* rect) const;
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    status_t FindPoint(const char* name, BPoint* point) const;
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    // Hands out a pointer, not a copy: use it only while the message lives and the field is
    // unchanged. The BString and std::string forms fill an object of the caller's instead.
    status_t FindString(const char* name, const char** string) const;
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindString(const char* name, BString* string) const;
    status_t FindString(const char* name, int32 index, BString* string) const;
    status_t FindString(const char* name, std::string* string) const;
    status_t FindString(const char* name, int32 index, std::string* string) const;
    status_t FindInt8(const char* name, int8* value) const;
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt16(const char* name, int16* value) const;
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindDouble(const char* name, double* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindPointer(const char* name, void** pointer) const;
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    status_t FindMessenger(const char* name, BMessenger* messenger) const;
    status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    // Fills the caller's own message, so later changes to it do not reach the nested one; put them
    // back with ReplaceMessage.
    status_t FindMessage(const char* name, BMessage* message) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    // The index follows the type here and in ReplaceData, while in the typed methods it follows
    // the name.
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
        ssize_t* numBytes) const;

    status_t ReplaceRect(const char* name, BRect rect);
    status_t ReplaceRect(const char* name, int32 index, BRect rect);
    status_t ReplacePoint(const char* name, BPoint point);
    status_t ReplacePoint(const char* name, int32 index, BPoint point);
    status_t ReplaceString(const char* name, const char* string);
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplaceInt8(const char* name, int8 value);
    status_t ReplaceInt8(const char* name, int32 index, int8 value);
    status_t ReplaceInt16(const char* name, int16 value);
    status_t ReplaceInt16(const char* name, int32 index, int16 value);
    status_t ReplaceInt32(const char* name, int32 value);
    // The index comes before the value, and both are int32, so swapping them compiles: (name, 5,
    // 7) puts 7 at index 5, while (name, 5) has no index and 5 is the value.
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceDouble(const char* name, double value);
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplacePointer(const char* name, const void* pointer);
    status_t ReplacePointer(const char* name, int32 index, const void* pointer);
    status_t ReplaceMessenger(const char* name, BMessenger messenger);
    status_t ReplaceMessenger(const char* name, int32 index, BMessenger messenger);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplaceMessage(const char* name, const BMessage* message);
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
        ssize_t numBytes);

    bool HasRect(const char* name, int32 index = 0) const;
    bool HasPoint(const char* name, int32 index = 0) const;
    bool HasString(const char* name, int32 index = 0) const;
    bool HasInt8(const char* name, int32 index = 0) const;
    bool HasInt16(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasFloat(const char* name, int32 index = 0) const;
    bool HasDouble(const char* name, int32 index = 0) const;
    bool HasPointer(const char* name, int32 index = 0) const;
    bool HasMessenger(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasMessage(const char* name, int32 index = 0) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;

    // Where the message is going and where its replies go. The looper and
    // messenger fill it in; it travels with the flattened message. For the kit
    // only.
    kit::MessageRouting& Routing(kit::KitKey) { return fRouting; }
    const kit::MessageRouting& Routing(kit::KitKey) const { return fRouting; }

private:
    friend class kit::MessageCodec;

    // A pointer to an element of fFields can go stale as soon as a field is added or removed; look
    // the field up again after such a change.
    kit::MessageField* Field(const char* name);
    const kit::MessageField* Field(const char* name) const;
    // The size is unsigned here but signed in AddData, so a negative length has to be refused
    // before the call: -1 would turn into the largest size_t.
    status_t AddItem(const char* name, type_code type, const void* data, size_t size,
        bool fixedSize);
    // Items are kept as std::string, which holds bytes of any value, zeros included, along with
    // their length. The caller gets a pointer to the item and must not delete it.
    status_t FindItem(const char* name, type_code type, int32 index,
        const std::string** item) const;
    status_t ReplaceItem(const char* name, type_code type, int32 index, const void* data,
        size_t size);
    void Swap(BMessage& other);

    kit::MessageRouting fRouting;
    // Fields in the order in which they were first added.
    std::vector<kit::MessageField> fFields;
    // Index into "specifiers" of the specifier being resolved; -1 for none.
    int32 fCurrentSpecifier = -1;
};
