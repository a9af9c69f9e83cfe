/*
 * Exercises the fields of a BMessage in memory: their order and type filtering, reading back of
 * the sample values, refused arguments, fixed and variable item sizes, and the status codes of
 * failed lookups. Some tests start from test::sample_message(), so the names, indexes and values
 * they expect have to match what that helper adds. The last test runs a table of FindProbe
 * functions. probe() builds each of them from one typed Find and a sentinel value, which lets a
 * single loop check the same failures for each listed kind.
 */
#include <app/Message.h>

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include <app/Messenger.h>
#include <storage/EntryRef.h>

#include "MessageSamples.h"
#include "support/private/KitKeyMaker.h"

// "zeta" is added first and third, yet it keeps index 0, because the later add only appends an
// item to the field that is already there. That is why three names come from four adds.
TEST(MessageFields, FieldsKeepTheOrderOfTheirFirstAdd)
{
    BMessage message('ordr');
    message.AddInt32("zeta", 1);
    message.AddString("alpha", "a");
    message.AddInt32("zeta", 2);
    message.AddBool("mid", false);

    const char* expected[] = {"zeta", "alpha", "mid"};
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; i < 3; i++) {
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
        EXPECT_STREQ(name, expected[i]);
    }
    EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 3, &name, &type, &count), B_BAD_INDEX);
    // With a type filter the index counts only fields of that type. "zeta" is the one int32 field,
    // so index 1 is past the end, while a type that no field has is reported as B_BAD_TYPE
    // instead.
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 0, &name, &type, &count), B_OK);
    EXPECT_STREQ(name, "zeta");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_DOUBLE_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
    EXPECT_EQ(message.CountNames(B_INT32_TYPE), 1);

    int32 second = 0;
    EXPECT_EQ(message.FindInt32("zeta", 1, &second), B_OK);
    EXPECT_EQ(second, 2);
}

TEST(MessageFields, EveryKindReadsBackWhatWasAdded)
{
    BMessage message = test::sample_message();
    bool b = false;
    int8 i8 = 0;
    int16 i16 = 0;
    int32 i32 = 0;
    int64 i64 = 0;
    float f = 0;
    double d = 0;
    BRect rect;
    BPoint point;
    void* pointer = nullptr;
    // The messenger starts with zeros and a preferred target of true, so each of the four values
    // checked later differs from its start and has to come from FindMessenger.
    BMessenger messenger(kit::kit_key(), 0, 0, 0, true);
    entry_ref ref;
    BMessage nested;
    const char* text = nullptr;
    std::string stdText;

    EXPECT_EQ(message.FindBool("bool", &b), B_OK);
    EXPECT_TRUE(b);
    EXPECT_EQ(message.FindInt8("int8", &i8), B_OK);
    EXPECT_EQ(i8, -8);
    EXPECT_EQ(message.FindInt16("int16", &i16), B_OK);
    EXPECT_EQ(i16, -1600);
    EXPECT_EQ(message.FindInt32("int32", 1, &i32), B_OK);
    EXPECT_EQ(i32, -32);
    EXPECT_EQ(message.FindInt64("int64", &i64), B_OK);
    // This value does not fit in 32 bits, so a truncated store or read would show.
    EXPECT_EQ(i64, -6400000000000LL);
    EXPECT_EQ(message.FindFloat("float", &f), B_OK);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(message.FindDouble("double", &d), B_OK);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    EXPECT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(-5, 6));
    EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
    EXPECT_NE(pointer, nullptr);
    EXPECT_EQ(message.FindMessenger("messenger", &messenger), B_OK);
    EXPECT_EQ(messenger.Team(), 12);
    EXPECT_EQ(messenger.Port(kit::kit_key()), 34);
    EXPECT_EQ(messenger.Token(kit::kit_key()), 56);
    EXPECT_FALSE(messenger.IsPreferredTarget(kit::kit_key()));
    EXPECT_EQ(message.FindRef("ref", &ref), B_OK);
    EXPECT_EQ(ref, entry_ref(3, 77, "song.txt"));
    EXPECT_EQ(message.FindMessage("message", &nested), B_OK);
    EXPECT_EQ(nested.what, uint32('nest'));
    EXPECT_EQ(nested.FindString("inner", &text), B_OK);
    EXPECT_STREQ(text, "deep");
    // Two FindString overloads are used here: one fills a std::string, the other hands out a
    // pointer.
    EXPECT_EQ(message.FindString("string", 2, &stdText), B_OK);
    EXPECT_EQ(stdText, "ドラフト");
    EXPECT_EQ(message.FindString("string", 1, &text), B_OK);
    // EXPECT_STREQ tells a null pointer from an empty string, so an empty item has to come back as
    // a real string. text still held "deep" before this lookup, which rules out a stale result.
    EXPECT_STREQ(text, "");
}

TEST(MessageFields, AddingAnotherTypeUnderAUsedNameFails)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("value", 1), B_OK);
    // The first add settles the type of a field. Even int64 is refused for an int32 field, with no
    // widening, and the checks below show that the field still has its type and its single item.
    EXPECT_EQ(message.AddString("value", "one"), B_BAD_TYPE);
    EXPECT_EQ(message.AddInt64("value", 1), B_BAD_TYPE);
    type_code type = 0;
    int32 count = 0;
    EXPECT_EQ(message.GetInfo("value", &type, &count), B_OK);
    EXPECT_EQ(type, uint32(B_INT32_TYPE));
    EXPECT_EQ(count, 1);
}

TEST(MessageFields, BadArgumentsAreRefused)
{
    BMessage message;
    EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("s", nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.AddRef("r", nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.AddMessage("m", nullptr), B_BAD_VALUE);
    // The pointer is valid here and only the size of zero is refused. In the next line the data is
    // fine but B_ANY_TYPE is a wildcard for lookups and not a type a field can have.
    EXPECT_EQ(message.AddData("d", B_RAW_TYPE, "x", 0), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("d", B_ANY_TYPE, "x", 1), B_BAD_VALUE);
    // Typed data must have its type's size, and a message must be a flattened one.
    EXPECT_EQ(message.AddData("n", B_INT32_TYPE, "xy", 2), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("m", B_MESSAGE_TYPE, "not a message", 13), B_BAD_VALUE);
    EXPECT_EQ(message.AddData("r", B_REF_TYPE, "short", 5), B_BAD_VALUE);
    // One check at the end covers all the refusals above: none of them may leave behind a field,
    // not even one without items.
    EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageFields, FixedSizeDataKeepsOneSize)
{
    BMessage message;
    // Without a fifth argument the field is of fixed size and its first item sets that size. After
    // 4 bytes, both an add of 3 and a replacement of 5 are refused.
    ASSERT_EQ(message.AddData("colour", B_RAW_TYPE, "\1\2\3\4", 4), B_OK);
    EXPECT_EQ(message.AddData("colour", B_RAW_TYPE, "\1\2\3", 3), B_BAD_VALUE);
    EXPECT_EQ(message.ReplaceData("colour", B_RAW_TYPE, "\1\2\3\4\5", 5), B_BAD_VALUE);
    type_code type = 0;
    bool fixed = false;
    EXPECT_EQ(message.GetInfo("colour", &type, &fixed), B_OK);
    EXPECT_TRUE(fixed);

    // Passing false makes the field variable in size, so an item of 3 bytes may follow one of 2.
    ASSERT_EQ(message.AddData("var", 'VARY', "ab", 2, false), B_OK);
    EXPECT_EQ(message.AddData("var", 'VARY', "abc", 3, false), B_OK);
    EXPECT_EQ(message.GetInfo("var", &type, &fixed), B_OK);
    EXPECT_FALSE(fixed);
}

TEST(MessageFields, StringsAndStringDataAreOneKind)
{
    BMessage message;
    message.AddString("text", "hello");
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(message.FindData("text", B_STRING_TYPE, &data, &size), B_OK);
    // The size counts the terminating NUL: five letters and one NUL make 6, and the memcmp below
    // covers that NUL too.
    EXPECT_EQ(size, 6);
    EXPECT_EQ(std::memcmp(data, "hello", 6), 0);

    // A record sent as string data, without a NUL of its own, still reads as a
    // terminated string and keeps its exact size as data.
    char record[124];
    std::memset(record, 'r', sizeof(record));
    ASSERT_EQ(message.AddData("Info", B_STRING_TYPE, record, sizeof(record)), B_OK);
    const char* text = nullptr;
    ASSERT_EQ(message.FindString("Info", &text), B_OK);
    // strlen stops at 124 only if a NUL follows the record in storage, while FindData below still
    // reports 124 bytes without counting it.
    EXPECT_EQ(std::strlen(text), sizeof(record));
    ASSERT_EQ(message.FindData("Info", B_STRING_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 124);
    // Both lookups have to return the same address, so the string and the data are two views of
    // one stored item.
    EXPECT_EQ(data, static_cast<const void*>(text));

    // The pointer stays valid while the message lives unchanged.
    const char* again = nullptr;
    message.FindString("text", &text);
    message.FindString("text", &again);
    EXPECT_EQ(text, again);
}

namespace {

// One Find of one kind: sets its output to a known value, runs the lookup and
// tells whether the output kept that value.
using FindProbe = std::function<bool(const BMessage&, const char*, int32, status_t*)>;

// Wraps a typed Find so that probes of different value types fit in one table. The sentinel must
// differ from the item stored at index 0, or a successful lookup would look like one that wrote
// nothing. The messenger and message cases pass a comparison of their own in place of
// std::equal_to.
template <typename T, typename Find, typename Equal = std::equal_to<T>>
FindProbe probe(Find find, T sentinel, Equal equal = Equal())
{
    // Captures by value, because the returned function outlives the parameters of probe().
    return [find, sentinel, equal](const BMessage& message, const char* name, int32 index,
               status_t* status) {
        // Each call starts from a fresh copy, so a lookup that did write cannot spoil the next
        // check.
        T value = sentinel;
        *status = find(message, name, index, &value);
        // For pointer outputs the default comparison looks at the address and not at the text
        // behind it.
        return equal(value, sentinel);
    };
}

// Compares team, port, token and the preferred flag, so a change to any one of them by a failed
// lookup is noticed.
bool same_messenger(const BMessenger& a, const BMessenger& b)
{
    kit::KitKey key = kit::kit_key();
    return a.Team() == b.Team() && a.Port(key) == b.Port(key) && a.Token(key) == b.Token(key)
        && a.IsPreferredTarget(key) == b.IsPreferredTarget(key);
}

struct FindCase {
    // Has to name a field of the sample message with the type the probe looks up, holding at least
    // one and at most seven items.
    const char* field;
    FindProbe find;
};

} // namespace

TEST(MessageFields, FailedFindLeavesTheOutputAsItWas)
{
    BMessage message = test::sample_message();
    // The type 'OTHR' matches none of the typed lookups below, so this field gives B_BAD_TYPE for
    // each case.
    message.AddData("raw", 'OTHR', "x", 1);

    const FindCase cases[] = {
        {"bool", probe([](auto& m, auto n, auto i, bool* v) { return m.FindBool(n, i, v); },
                     false)},
        {"int8", probe([](auto& m, auto n, auto i, int8* v) { return m.FindInt8(n, i, v); },
                     int8(99))},
        {"int16", probe([](auto& m, auto n, auto i, int16* v) { return m.FindInt16(n, i, v); },
                      int16(999))},
        {"int32", probe([](auto& m, auto n, auto i, int32* v) { return m.FindInt32(n, i, v); },
                      int32(999))},
        {"int64", probe([](auto& m, auto n, auto i, int64* v) { return m.FindInt64(n, i, v); },
                      int64(999))},
        {"float", probe([](auto& m, auto n, auto i, float* v) { return m.FindFloat(n, i, v); },
                      9.5f)},
        {"double",
            probe([](auto& m, auto n, auto i, double* v) { return m.FindDouble(n, i, v); },
                9.5)},
        {"rect", probe([](auto& m, auto n, auto i, BRect* v) { return m.FindRect(n, i, v); },
                     BRect(9, 9, 99, 99))},
        {"point", probe([](auto& m, auto n, auto i, BPoint* v) { return m.FindPoint(n, i, v); },
                      BPoint(9, 9))},
        {"pointer",
            probe([](auto& m, auto n, auto i, void** v) { return m.FindPointer(n, i, v); },
                reinterpret_cast<void*>(uintptr_t(0x1234)))},
        {"messenger",
            probe([](auto& m, auto n, auto i,
                      BMessenger* v) { return m.FindMessenger(n, i, v); },
                BMessenger(kit::kit_key(), 9, 9, 9, true), same_messenger)},
        {"ref", probe([](auto& m, auto n, auto i, entry_ref* v) { return m.FindRef(n, i, v); },
                    entry_ref(9, 9, "kept"))},
        {"string",
            probe([](auto& m, auto n, auto i, const char** v) { return m.FindString(n, i, v); },
                static_cast<const char*>("kept"))},
        {"string",
            probe([](auto& m, auto n, auto i,
                      std::string* v) { return m.FindString(n, i, v); },
                std::string("kept"))},
        {"message",
            probe([](auto& m, auto n, auto i, BMessage* v) { return m.FindMessage(n, i, v); },
                BMessage('kept'), test::same_content)},
        {"colour", probe(
                       [](auto& m, auto n, auto i, const void** v) {
                           // FindData has a second output that the probe does not see. If a failed
                           // lookup changes the size from 77, the lambda returns B_ERROR, which
                           // none of the checks below expects, so the case fails.
                           ssize_t size = 77;
                           status_t status = m.FindData(n, B_RAW_TYPE, i, v, &size);
                           return status == B_OK || size == 77 ? status : B_ERROR;
                       },
                       static_cast<const void*>("kept"))},
    };

    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.field);
        status_t status = B_OK;
        EXPECT_TRUE(c.find(message, "absent", 0, &status));
        EXPECT_EQ(status, B_NAME_NOT_FOUND);
        EXPECT_TRUE(c.find(message, "raw", 0, &status));
        EXPECT_EQ(status, B_BAD_TYPE);
        EXPECT_TRUE(c.find(message, c.field, 7, &status));
        EXPECT_EQ(status, B_BAD_INDEX);
        EXPECT_TRUE(c.find(message, c.field, -1, &status));
        EXPECT_EQ(status, B_BAD_INDEX);
        // The same probe must report a change on a valid lookup. Without this, a sentinel equal to
        // the stored item would let the checks above pass for nothing.
        EXPECT_FALSE(c.find(message, c.field, 0, &status));
        EXPECT_EQ(status, B_OK);
    }
}
