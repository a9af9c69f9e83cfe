/*
 * Supplies the message tests with a richly filled message, a field-by-field comparison and a
 * flattened copy as a byte string. The comparison works through the general type and data calls
 * rather than the typed ones, so it also covers raw and custom types.
 */
#include "MessageSamples.h"

#include <cstring>

#include <app/Messenger.h>
#include <storage/EntryRef.h>
#include "support/private/KitKeyMaker.h"

namespace test {

BMessage sample_message()
{
    BMessage nested('nest');
    nested.AddString("inner", "deep");
    nested.AddInt32("inner-number", -7);

    BMessage message('samp');
    message.AddBool("bool", true);
    message.AddInt8("int8", -8);
    message.AddInt16("int16", -1600);
    message.AddInt32("int32", 32);
    // Adding under a name already in use appends an item. Other tests rely on this pair: index 0
    // is 32, index 1 is -32, and index 2 does not exist.
    message.AddInt32("int32", -32);
    message.AddInt64("int64", -6400000000000LL);
    message.AddFloat("float", 1.5f);
    message.AddDouble("double", -2.25);
    message.AddString("string", "first");
    message.AddString("string", "");
    message.AddString("string", "ドラフト");
    message.AddRect("rect", BRect(1, 2, 3, 4));
    message.AddPoint("point", BPoint(-5, 6));
    // Only the address is stored. It refers to a local variable, so it may be compared but not
    // followed after the function returns.
    message.AddPointer("pointer", &message);
    message.AddMessenger("messenger", BMessenger(kit::kit_key(), 12, 34, 56, false));
    entry_ref ref(3, 77, "song.txt");
    message.AddRef("ref", &ref);
    message.AddMessage("message", &nested);
    const unsigned char colour[4] = {255, 128, 0, 255};
    message.AddData("colour", B_RAW_TYPE, colour, 4);
    message.AddData("blob", 'BLOB', "abc", 3, false);
    // The final false says that items may differ in size, as these do with 3 and 5 bytes; the
    // terminating zero is not part of either.
    message.AddData("blob", 'BLOB', "defgh", 5, false);
    message.AddSpecifier("Entry", 3);
    return message;
}

bool same_content(const BMessage& a, const BMessage& b)
{
    // Comparing the number of fields first catches extra fields in b, which the loop below would
    // not see because it ends with the fields of a.
    if (a.what != b.what || a.CountNames(B_ANY_TYPE) != b.CountNames(B_ANY_TYPE))
        return false;
    char* nameA = nullptr;
    char* nameB = nullptr;
    type_code typeA = 0;
    type_code typeB = 0;
    int32 countA = 0;
    int32 countB = 0;
    for (int32 i = 0; a.GetInfo(B_ANY_TYPE, i, &nameA, &typeA, &countA) == B_OK; i++) {
        if (b.GetInfo(B_ANY_TYPE, i, &nameB, &typeB, &countB) != B_OK)
            return false;
        if (std::strcmp(nameA, nameB) != 0 || typeA != typeB || countA != countB)
            return false;
        for (int32 index = 0; index < countA; index++) {
            const void* dataA = nullptr;
            const void* dataB = nullptr;
            ssize_t sizeA = 0;
            ssize_t sizeB = 0;
            a.FindData(nameA, typeA, index, &dataA, &sizeA);
            b.FindData(nameB, typeB, index, &dataB, &sizeB);
            // The sizes are compared first, so the byte comparison cannot run past the shorter
            // item.
            if (sizeA != sizeB || std::memcmp(dataA, dataB, size_t(sizeA)) != 0)
                return false;
        }
    }
    return true;
}

std::string flatten(const BMessage& message)
{
    std::string flat(size_t(message.FlattenedSize()), '\0');
    // The buffer is sized beforehand from FlattenedSize. If flattening fails the result is an
    // empty string, not a half-filled buffer.
    if (message.Flatten(flat.data(), ssize_t(flat.size())) != B_OK)
        return {};
    return flat;
}

} // namespace test
