/*
 * Checks that a flattened BMessage reads back unchanged and that Unflatten refuses cut, damaged or
 * too deeply nested input. The survival tests go through round_trip(), while the refusal tests
 * alter valid flattened bytes, and several of them compare the target with a new bystander() to
 * show that it was not touched. The byte offsets used for damage depend on the flattened layout
 * and must follow any change to it. The two reference tests write a message to a file and start a
 * child process, whose body is registered here and which reports its result as an exit code.
 */
#include <app/Message.h>
#include <storage/Entry.h>
#include <storage/Path.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

#include <app/Messenger.h>
#include <storage/EntryRef.h>

#include "MessageSamples.h"
#include "common/ChildProcess.h"
#include "common/TempHome.h"
#include "support/private/KitKeyMaker.h"

namespace {

// Also checks that FlattenedSize() agrees with the number of bytes really produced. It uses EXPECT
// because the fatal ASSERT macros need a function that returns void, so after a failure the
// message is still returned and the caller's checks run on it.
BMessage round_trip(const BMessage& message)
{
    std::string flat = test::flatten(message);
    EXPECT_EQ(ssize_t(flat.size()), message.FlattenedSize());
    BMessage back;
    EXPECT_EQ(back.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
    return back;
}

// A message that a failed Unflatten must leave exactly as it was.
BMessage bystander()
{
    // Built anew on each call, so a test can hand one to Unflatten and compare it with another
    // that was never passed in.
    BMessage message('byst');
    message.AddString("kept", "yes");
    return message;
}

// Writes the value with its lowest byte first, whatever the byte order of the machine: 0x12345678
// becomes the bytes 78 56 34 12. The caller must keep offset + 3 inside the string, since
// operator[] does not check it.
void put_u32(std::string* flat, size_t offset, uint32 value)
{
    for (int i = 0; i < 4; i++)
        (*flat)[offset + i] = char(value >> (8 * i));
}

} // namespace

TEST(MessageFlatten, EveryKindSurvivesFlattening)
{
    // One row of the table: add fills an empty message, and check looks at the message read back
    // from its flattened form. Both must agree on field names and values.
    struct Kind {
        const char* label;
        std::function<void(BMessage&)> add;
        std::function<void(const BMessage&)> check;
    };
    const Kind kinds[] = {
        {"bool", [](BMessage& m) { m.AddBool("v", true); m.AddBool("v", false); },
            [](const BMessage& m) {
                // Starts as the opposite of the first item, and the second item is the opposite of
                // the first, so each lookup has to write its result.
                bool v = false;
                EXPECT_EQ(m.FindBool("v", 0, &v), B_OK);
                EXPECT_TRUE(v);
                EXPECT_EQ(m.FindBool("v", 1, &v), B_OK);
                EXPECT_FALSE(v);
            }},
        {"int8", [](BMessage& m) { m.AddInt8("v", -128); },
            [](const BMessage& m) {
                int8 v = 0;
                EXPECT_EQ(m.FindInt8("v", &v), B_OK);
                EXPECT_EQ(v, -128);
            }},
        {"int16", [](BMessage& m) { m.AddInt16("v", -32768); },
            [](const BMessage& m) {
                int16 v = 0;
                EXPECT_EQ(m.FindInt16("v", &v), B_OK);
                EXPECT_EQ(v, -32768);
            }},
        {"int32", [](BMessage& m) { m.AddInt32("v", INT32_MIN); m.AddInt32("v", 7); },
            [](const BMessage& m) {
                int32 v = 0;
                EXPECT_EQ(m.FindInt32("v", 0, &v), B_OK);
                EXPECT_EQ(v, INT32_MIN);
                EXPECT_EQ(m.FindInt32("v", 1, &v), B_OK);
                EXPECT_EQ(v, 7);
            }},
        {"int64", [](BMessage& m) { m.AddInt64("v", INT64_MIN + 1); },
            [](const BMessage& m) {
                int64 v = 0;
                EXPECT_EQ(m.FindInt64("v", &v), B_OK);
                // INT64_MIN + 1 has both its highest and its lowest bit set, so losing either half
                // of the eight bytes would show.
                EXPECT_EQ(v, INT64_MIN + 1);
            }},
        {"float", [](BMessage& m) { m.AddFloat("v", -0.1f); },
            [](const BMessage& m) {
                float v = 0;
                EXPECT_EQ(m.FindFloat("v", &v), B_OK);
                // -0.1f has no exact binary form, so plain equality holds only if the value comes
                // back without any rounding on the way.
                EXPECT_EQ(v, -0.1f);
            }},
        {"double", [](BMessage& m) { m.AddDouble("v", 1e300); },
            [](const BMessage& m) {
                double v = 0;
                EXPECT_EQ(m.FindDouble("v", &v), B_OK);
                EXPECT_EQ(v, 1e300);
            }},
        {"string", [](BMessage& m) { m.AddString("v", "Ünïcode 歌詞"); m.AddString("v", ""); },
            [](const BMessage& m) {
                std::string v;
                EXPECT_EQ(m.FindString("v", 0, &v), B_OK);
                EXPECT_EQ(v, "Ünïcode 歌詞");
                EXPECT_EQ(m.FindString("v", 1, &v), B_OK);
                EXPECT_EQ(v, "");
            }},
        {"rect", [](BMessage& m) { m.AddRect("v", BRect(0.5, -1, 100, 200.25)); },
            [](const BMessage& m) {
                BRect v;
                EXPECT_EQ(m.FindRect("v", &v), B_OK);
                EXPECT_EQ(v, BRect(0.5, -1, 100, 200.25));
            }},
        {"point", [](BMessage& m) { m.AddPoint("v", BPoint(3, -4)); },
            [](const BMessage& m) {
                BPoint v;
                EXPECT_EQ(m.FindPoint("v", &v), B_OK);
                EXPECT_EQ(v, BPoint(3, -4));
            }},
        {"pointer",
            [](BMessage& m) { m.AddPointer("v", reinterpret_cast<void*>(uintptr_t(0xdeadbeef))); },
            [](const BMessage& m) {
                void* v = nullptr;
                EXPECT_EQ(m.FindPointer("v", &v), B_OK);
                EXPECT_EQ(v, reinterpret_cast<void*>(uintptr_t(0xdeadbeef)));
            }},
        {"messenger",
            [](BMessage& m) {
                m.AddMessenger("v", BMessenger(kit::kit_key(), 100, -1, 7, true));
            },
            [](const BMessage& m) {
                // Each part differs from the messenger that was added, so none of the checks below
                // can pass on a start value.
                BMessenger v(kit::kit_key(), 0, 0, 0, false);
                EXPECT_EQ(m.FindMessenger("v", &v), B_OK);
                EXPECT_EQ(v.Team(), 100);
                EXPECT_EQ(v.Port(kit::kit_key()), -1);
                EXPECT_EQ(v.Token(kit::kit_key()), 7);
                EXPECT_TRUE(v.IsPreferredTarget(kit::kit_key()));
            }},
        {"ref",
            [](BMessage& m) {
                // Both numbers are 40 bits wide, so they catch a format that keeps only 32 bits of
                // either.
                entry_ref named(0x1122334455ULL, 0x66778899AAULL, "lyrics.lrc");
                entry_ref unnamed;
                m.AddRef("v", &named);
                m.AddRef("v", &unnamed);
            },
            [](const BMessage& m) {
                entry_ref v;
                EXPECT_EQ(m.FindRef("v", 0, &v), B_OK);
                EXPECT_EQ(v, entry_ref(0x1122334455ULL, 0x66778899AAULL, "lyrics.lrc"));
                EXPECT_EQ(m.FindRef("v", 1, &v), B_OK);
                // v still holds the named reference from the lookup before, so an unset reference
                // must actively overwrite it.
                EXPECT_EQ(v, entry_ref());
            }},
        {"message",
            [](BMessage& m) {
                // Two levels deep, so the flattening of a nested message has to handle a message
                // inside it as well.
                BMessage inner('innr');
                BMessage innermost('most');
                innermost.AddString("s", "bottom");
                inner.AddMessage("m", &innermost);
                m.AddMessage("v", &inner);
            },
            [](const BMessage& m) {
                BMessage inner;
                BMessage innermost;
                const char* s = nullptr;
                EXPECT_EQ(m.FindMessage("v", &inner), B_OK);
                EXPECT_EQ(inner.what, uint32('innr'));
                EXPECT_EQ(inner.FindMessage("m", &innermost), B_OK);
                EXPECT_EQ(innermost.FindString("s", &s), B_OK);
                EXPECT_STREQ(s, "bottom");
            }},
        {"raw data",
            [](BMessage& m) {
                // The last byte is a zero that belongs to the data. The size of 4 checked below
                // shows that it is not taken for a terminator.
                m.AddData("v", B_RAW_TYPE, "\x10\x20\x30\x00", 4);
                m.AddData("w", 'VARY', "a", 1, false);
                m.AddData("w", 'VARY', "bcd", 3, false);
            },
            [](const BMessage& m) {
                const void* data = nullptr;
                ssize_t size = 0;
                EXPECT_EQ(m.FindData("v", B_RAW_TYPE, &data, &size), B_OK);
                EXPECT_EQ(size, 4);
                EXPECT_EQ(std::memcmp(data, "\x10\x20\x30\x00", 4), 0);
                EXPECT_EQ(m.FindData("w", 'VARY', 1, &data, &size), B_OK);
                EXPECT_EQ(size, 3);
                EXPECT_EQ(std::memcmp(data, "bcd", 3), 0);
                // Starts as true, so the false expected below has to be written by GetInfo.
                bool fixed = true;
                type_code type = 0;
                EXPECT_EQ(m.GetInfo("w", &type, &fixed), B_OK);
                EXPECT_FALSE(fixed);
            }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.label);
        BMessage message('kind');
        kind.add(message);
        BMessage back = round_trip(message);
        EXPECT_EQ(back.what, uint32('kind'));
        // Compares the whole message first. The check of the kind then tests concrete values, so a
        // gap in same_content would not hide a loss.
        EXPECT_TRUE(test::same_content(back, message));
        kind.check(back);
    }
}

TEST(MessageFlatten, OrderRoutingAndSpecifiersSurvive)
{
    BMessage message = test::sample_message();
    // This is a reference into the message itself, so the assignments below change what gets
    // flattened.
    kit::MessageRouting& routing = message.Routing(kit::kit_key());
    routing.targetToken = 5;
    routing.preferredTarget = false;
    routing.replyTeam = 77;
    routing.replyPort = 88;
    routing.replyToken = 99;
    routing.sourceWaiting = true;
    routing.isReply = true;
    routing.sourceTeam = 66;
    routing.dropped = true;
    routing.dropPoint = BPoint(10.5, 20);
    routing.dropOffset = BPoint(-1, -2);

    BMessage back = round_trip(message);
    EXPECT_TRUE(test::same_content(back, message));
    const kit::MessageRouting& r = back.Routing(kit::kit_key());
    EXPECT_EQ(r.targetToken, 5);
    EXPECT_FALSE(r.preferredTarget);
    EXPECT_EQ(r.replyTeam, 77);
    EXPECT_EQ(r.replyPort, 88);
    EXPECT_EQ(r.replyToken, 99);
    // replyToPreferred, replied and delivered are not assigned above. Their expected values are
    // those the sample message already carries, and they have to survive next to the flags that
    // were set.
    EXPECT_TRUE(r.replyToPreferred);
    EXPECT_TRUE(r.sourceWaiting);
    EXPECT_FALSE(r.replied);
    EXPECT_TRUE(r.isReply);
    EXPECT_FALSE(r.delivered);
    EXPECT_EQ(r.sourceTeam, 66);
    EXPECT_TRUE(r.dropped);
    EXPECT_EQ(r.dropPoint, BPoint(10.5, 20));
    EXPECT_EQ(r.dropOffset, BPoint(-1, -2));
    int32 index = -1;
    EXPECT_EQ(back.GetCurrentSpecifier(&index), B_OK);
    // The current specifier also comes from the sample message and travels with the flattened
    // form.
    EXPECT_EQ(index, 0);

    // The buffer form without a size reads what a flattening in this process wrote.
    std::string flat = test::flatten(message);
    BMessage trusted;
    EXPECT_EQ(trusted.Unflatten(flat.data()), B_OK);
    EXPECT_TRUE(test::same_content(trusted, message));
}

TEST(MessageFlatten, FlattenRefusesASmallBuffer)
{
    BMessage message = test::sample_message();
    // Filled with 'x' so that the comparison below can prove that a refused Flatten writes
    // nothing, not even the part that would have fit.
    std::string buffer(size_t(message.FlattenedSize()), 'x');
    // One byte too few is already refused, and the last line of the test shows that the exact size
    // is enough.
    EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size()) - 1), B_NO_MEMORY);
    EXPECT_EQ(buffer, std::string(buffer.size(), 'x'));
    EXPECT_EQ(message.Flatten(nullptr, 1000), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size())), B_OK);
}

TEST(MessageFlatten, EveryTruncationIsRefusedAndChangesNothing)
{
    std::string flat = test::flatten(test::sample_message());
    // Tries each proper prefix, from the empty buffer up to one byte less than the whole. The
    // target is built again for each length, so a change made at one length cannot hide in the
    // next, and ASSERT stops at the first length that fails.
    for (size_t length = 0; length < flat.size(); length++) {
        BMessage message = bystander();
        std::string cut = flat.substr(0, length);
        status_t status = message.Unflatten(cut.data(), ssize_t(cut.size()));
        ASSERT_EQ(status, B_BAD_DATA) << "at length " << length;
        ASSERT_TRUE(test::same_content(message, bystander())) << "at length " << length;
    }
}

TEST(MessageFlatten, DamagedHeadersAndFieldsAreRefused)
{
    // One int32 field "n": the header is 64 bytes, then the field's type at 64,
    // flags at 68, name length at 69, name at 73, item count at 74, item size at 78
    // and the item at 82.
    BMessage small('smal');
    small.AddInt32("n", 5);
    const std::string flat = test::flatten(small);
    // Pins the layout described above: 64 + 4 + 1 + 4 + 1 + 4 + 4 + 4 = 86. If the format changes,
    // the test stops here instead of damaging the wrong bytes.
    ASSERT_EQ(flat.size(), 86u);

    // One case: the four bytes at offset are replaced by value, and Unflatten must then return
    // expected.
    struct Damage {
        const char* label;
        size_t offset;
        uint32 value;
        status_t expected;
    };
    // Only a wrong magic gives B_NOT_A_MESSAGE; the other cases give B_BAD_DATA. Several values
    // sit right at a limit, such as sizes of 87 and 85 around the true 86. A name length of 20
    // would end at 73 + 20 = 93, past the buffer. An item count of 0x40000000 times 4 bytes is 2
    // to the power of 32, which becomes 0 in 32-bit arithmetic, so the bounds check must not
    // multiply in that width.
    const Damage damages[] = {
        {"magic", 0, 0x12345678, B_NOT_A_MESSAGE},
        {"unknown version", 4, 2, B_BAD_DATA},
        {"size beyond the buffer", 8, 87, B_BAD_DATA},
        {"size inside the header", 8, 20, B_BAD_DATA},
        {"size short of the fields", 8, 85, B_BAD_DATA},
        {"current specifier without specifiers", 16, 0, B_BAD_DATA},
        {"current specifier below -1", 16, uint32(-2), B_BAD_DATA},
        {"unknown routing flag", 40, 0x80, B_BAD_DATA},
        {"more fields than present", 60, 2, B_BAD_DATA},
        {"fewer fields than present", 60, 0, B_BAD_DATA},
        {"huge field count", 60, 0xFFFFFFFF, B_BAD_DATA},
        {"type of another size", 64, B_INT64_TYPE, B_BAD_DATA},
        {"any-type field", 64, B_ANY_TYPE, B_BAD_DATA},
        {"huge name length", 69, 0xFFFFFFFF, B_BAD_DATA},
        {"name past the end", 69, 20, B_BAD_DATA},
        {"no items", 74, 0, B_BAD_DATA},
        {"huge item count", 74, 0x40000000, B_BAD_DATA},
        {"huge item size", 78, 0xFFFFFFFF, B_BAD_DATA},
        {"wrong item size", 78, 3, B_BAD_DATA},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        // Each case damages its own copy, so exactly one value is wrong at a time.
        std::string bad = flat;
        put_u32(&bad, damage.offset, damage.value);
        BMessage message = bystander();
        EXPECT_EQ(message.Unflatten(bad.data(), ssize_t(bad.size())), damage.expected);
        EXPECT_TRUE(test::same_content(message, bystander()));
    }

    std::string unfixed = flat;
    // The flags take a single byte, so it is set directly. put_u32 would also overwrite the first
    // three bytes of the name length at 69. With the flags cleared, the int32 field no longer
    // counts as one of fixed size, which is refused.
    unfixed[68] = 0;
    BMessage message;
    EXPECT_EQ(message.Unflatten(unfixed.data(), ssize_t(unfixed.size())), B_BAD_DATA);
}

TEST(MessageFlatten, DuplicateNamesAndBadNestedMessagesAreRefused)
{
    BMessage twice;
    twice.AddInt32("a", 1);
    twice.AddInt32("b", 2);
    std::string flat = test::flatten(twice);
    // The name is the last 'b' in the buffer, because only the small numbers for count, size and
    // value follow it.
    size_t second = flat.rfind('b');
    // Both names are one letter long, so all lengths and counts stay correct and the repeated name
    // is the only reason to refuse.
    flat[second] = 'a';
    BMessage message;
    EXPECT_EQ(message.Unflatten(flat.data(), ssize_t(flat.size())), B_BAD_DATA);

    // A nested message with a damaged inside spoils the whole message.
    BMessage inner;
    inner.AddInt32("deep", 1);
    BMessage outer;
    outer.AddMessage("m", &inner);
    std::string nested = test::flatten(outer);
    std::string innerFlat = test::flatten(inner);
    // The flattened inner message is expected to lie unchanged inside the outer one. The assertion
    // below stops the test if it does not, before anything is written at a wrong position.
    size_t at = nested.find(innerFlat);
    ASSERT_NE(at, std::string::npos);
    put_u32(&nested, at + 74, 2);
    EXPECT_EQ(message.Unflatten(nested.data(), ssize_t(nested.size())), B_BAD_DATA);
    // The same message was the target of both refused calls in this test and must still have no
    // fields.
    EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageFlatten, NestingIsLimited)
{
    // Wraps a leaf message the given number of times. chain(64) therefore holds 65 messages in all
    // and is the deepest that is accepted; one more level is refused.
    auto chain = [](int levels) {
        BMessage message('leaf');
        for (int i = 0; i < levels; i++) {
            BMessage outer('node');
            outer.AddMessage("child", &message);
            message = outer;
        }
        return test::flatten(message);
    };
    BMessage message;
    std::string deepest = chain(64);
    EXPECT_EQ(message.Unflatten(deepest.data(), ssize_t(deepest.size())), B_OK);
    std::string tooDeep = chain(65);
    BMessage refused = bystander();
    EXPECT_EQ(refused.Unflatten(tooDeep.data(), ssize_t(tooDeep.size())), B_BAD_DATA);
    EXPECT_TRUE(test::same_content(refused, bystander()));
}

namespace {

// Reads the file named by its argument and checks the reference it holds.
test::ChildRegistration sReadRef("read-ref", [](int argc, char** argv) {
    // argv holds only the arguments given to start_child, so argv[0] is the file and not a program
    // name. The exit code tells the failed step: 2 for a missing argument, 3 for Unflatten, 4 for
    // the lookup and 5 for a different reference.
    if (argc < 1)
        return 2;
    std::ifstream in(argv[0], std::ios::binary);
    // The extra parentheses around the first iterator are needed, or the line would declare a
    // function instead of a string.
    std::string flat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BMessage message;
    if (message.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK)
        return 3;
    entry_ref ref;
    if (message.FindRef("refs", &ref) != B_OK)
        return 4;
    // These values must match those that AReferenceReadsBackInAnotherProcess puts into the file.
    return ref == entry_ref(41, 4242, "歌詞.txt") ? 0 : 5;
});

// Reads the file named by its first argument; the reference it holds must name
// the path given as the second, although this process never saw that folder.
test::ChildRegistration sResolveRef("resolve-ref", [](int argc, char** argv) {
    // Exit codes here: 2 for too few arguments, 3 for a message or reference that cannot be read,
    // 4 for a reference that does not resolve, and 5 for a different path.
    if (argc < 2)
        return 2;
    std::ifstream in(argv[0], std::ios::binary);
    std::string flat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BMessage message;
    entry_ref ref;
    if (message.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK
        || message.FindRef("refs", &ref) != B_OK)
        return 3;
    BPath path;
    if (BEntry(&ref).GetPath(&path) != B_OK)
        return 4;
    return std::string(path.Path()) == argv[1] ? 0 : 5;
});

} // namespace

TEST(MessageFlatten, AReferenceToARealFileResolvesInAnotherProcess)
{
    std::string folder = test::temp_root() + "/home/歌詞";
    std::filesystem::create_directories(folder);
    std::string file = folder + "/song.lrc";
    // The temporary stream is closed at the end of this statement, so the file exists with its
    // content before a reference to it is requested.
    std::ofstream(file) << "[00:01]x\n";
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(file.c_str(), &ref), B_OK);
    BMessage message('_RRC');
    message.AddRef("refs", &ref);
    std::string flatPath = test::temp_root() + "/refs.msg";
    // Closed at the end of the statement as well, so the child started below finds a complete
    // file.
    std::ofstream(flatPath, std::ios::binary) << test::flatten(message);

    EXPECT_EQ(test::wait_child(test::start_child("resolve-ref", {flatPath, file})), 0);
}

TEST(MessageFlatten, AReferenceReadsBackInAnotherProcess)
{
    BMessage message('_RRC');
    // No file has to exist for this reference, because the child compares only its parts and never
    // resolves it.
    entry_ref ref(41, 4242, "歌詞.txt");
    message.AddRef("refs", &ref);
    std::string path = test::temp_root() + "/refs.msg";
    std::ofstream(path, std::ios::binary) << test::flatten(message);

    pid_t child = test::start_child("read-ref", {path});
    // Waiting makes sense only for a child that has started, so a failed start ends the test here.
    ASSERT_GT(child, 0);
    EXPECT_EQ(test::wait_child(child), 0);
}
