/*
 * Checks how an archivable record travels between its fields, a BMessage and a file. TRecord
 * writes its fields under fixed keys in Archive and reads them back in Unarchive; Save and Load,
 * from the base class, carry that message to and from disk. The tests compare a record holding
 * changed values with a fresh one, so a field that was lost, or touched when it should not be,
 * shows up. They cover the round trip, missing or mistyped keys, damaged files, refused saves and
 * the access modes of saved state.
 */
#include "framework/Archivable.h"

#include <app/Message.h>
#include <fstream>
#include <gtest/gtest.h>
#include <interface/Rect.h>
#include <iterator>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <sys/stat.h>

#include "common/TempHome.h"
#include "framework/TVLMix.h"

namespace {

// A record with one field of every type the readers serve.
class TRecord : public tovali::TArchivable {
public:
    // Fills the message completely even when refuseArchive is set; only the return value then
    // tells Save to give up.
    bool Archive(BMessage* archive) override
    {
        archive->AddString("text", text.c_str());
        archive->AddInt32("int32", int32Value);
        archive->AddInt64("int64", int64Value);
        archive->AddFloat("float", floatValue);
        archive->AddDouble("double", doubleValue);
        archive->AddBool("bool", boolValue);
        archive->AddRect("rect", rect);
        // The length of 3 leaves out the literal's closing zero. These bytes are constant and do
        // not come from dataBytes.
        archive->AddData("data", B_RAW_TYPE, "\x01\x02\x03", 3, true, 1);
        return !refuseArchive;
    }

    // Uses &= rather than && so that each reader runs even after an earlier one failed. A partial
    // archive thus still delivers the keys it has, while the result is false. The "data" key does
    // not count towards the result.
    bool Unarchive(const BMessage& archive) override
    {
        bool ok = FindString(archive, "text", &text) == B_OK;
        ok &= FindInt32(archive, "int32", &int32Value) == B_OK;
        ok &= FindInt64(archive, "int64", &int64Value) == B_OK;
        ok &= FindFloat(archive, "float", &floatValue) == B_OK;
        ok &= FindDouble(archive, "double", &doubleValue) == B_OK;
        ok &= FindBool(archive, "bool", &boolValue) == B_OK;
        ok &= FindRect(archive, "rect", &rect) == B_OK;
        const void* data = nullptr;
        ssize_t size = 0;
        // The pointer found refers to memory of the message, so the bytes are copied while the
        // archive still exists.
        if (FindData(archive, "data", B_RAW_TYPE, &data, &size) == B_OK)
            dataBytes.assign(static_cast<const char*>(data), size_t(size));
        return ok;
    }

    // These defaults differ from the values in changed_record() field by field; without that,
    // expect_defaults() could not notice a field that had been read.
    std::string text = "default";
    int32 int32Value = -1;
    int64 int64Value = -2;
    float floatValue = 0.5f;
    double doubleValue = 0.25;
    bool boolValue = false;
    BRect rect{1, 2, 3, 4};
    std::string dataBytes;
    bool refuseArchive = false;
};

TRecord changed_record()
{
    TRecord record;
    record.text = "歌詞";
    record.int32Value = 42;
    // Needs more than 32 bits, so a value cut to int32 on the way would come back as 0. The
    // fractions below are exact in binary, which allows plain equality checks.
    record.int64Value = int64(1) << 40;
    record.floatValue = 1.5f;
    record.doubleValue = 2.75;
    record.boolValue = true;
    record.rect = BRect(5, 24, 400, 200);
    return record;
}

// Leaves dataBytes out; a test that cares about it checks it separately.
void expect_defaults(const TRecord& record)
{
    TRecord defaults;
    EXPECT_EQ(record.text, defaults.text);
    EXPECT_EQ(record.int32Value, defaults.int32Value);
    EXPECT_EQ(record.int64Value, defaults.int64Value);
    EXPECT_EQ(record.floatValue, defaults.floatValue);
    EXPECT_EQ(record.doubleValue, defaults.doubleValue);
    EXPECT_EQ(record.boolValue, defaults.boolValue);
    EXPECT_EQ(record.rect, defaults.rect);
}

// A file that cannot be opened gives an empty string, not an error.
std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string path_in_home(const char* name)
{
    return test::temp_root() + "/" + name;
}

TEST(Archivable, SavedRecordLoadsIntoAFreshRecordWithEqualFields)
{
    const std::string path = path_in_home("record.arc");
    TRecord saved = changed_record();
    ASSERT_TRUE(saved.Save(BEntry(path.c_str())));

    TRecord loaded;
    ASSERT_TRUE(loaded.Load(BEntry(path.c_str())));
    EXPECT_EQ(loaded.text, saved.text);
    EXPECT_EQ(loaded.int32Value, saved.int32Value);
    EXPECT_EQ(loaded.int64Value, saved.int64Value);
    EXPECT_EQ(loaded.floatValue, saved.floatValue);
    EXPECT_EQ(loaded.doubleValue, saved.doubleValue);
    EXPECT_EQ(loaded.boolValue, saved.boolValue);
    EXPECT_EQ(loaded.rect, saved.rect);
    // Compared with the literal because saved.dataBytes is empty: Archive writes the bytes without
    // storing them in the record.
    EXPECT_EQ(loaded.dataBytes, "\x01\x02\x03");
}

TEST(Archivable, TheFileIsOneFlattenedMessage)
{
    const std::string path = path_in_home("record.arc");
    TRecord saved = changed_record();
    ASSERT_TRUE(saved.Save(BEntry(path.c_str())));
    BMessage message;
    // Archives the same record a second time, by hand. Equal bytes then mean that Save adds
    // nothing before or after the flattened message.
    saved.Archive(&message);
    std::string flat(size_t(message.FlattenedSize()), '\0');
    ASSERT_EQ(message.Flatten(flat.data(), flat.size()), B_OK);
    EXPECT_EQ(file_bytes(path), flat);
}

TEST(Archivable, ReadersKeepDefaultsForMissingKeysAndOtherTypes)
{
    BMessage archive;
    // Five keys are present with the wrong type, among them a double where a float is expected and
    // the number 42 as a string, which must not be converted. The keys "double", "bool" and "data"
    // are absent altogether.
    archive.AddInt32("text", 7);
    archive.AddString("int32", "42");
    archive.AddInt32("int64", 9);
    archive.AddDouble("float", 3.0);
    archive.AddBool("rect", true);
    TRecord record;
    EXPECT_FALSE(record.Unarchive(archive));
    expect_defaults(record);
    EXPECT_TRUE(record.dataBytes.empty());

    // The single readers must leave the caller's variable alone on failure, so each one starts
    // with a recognisable value.
    const char* pointer = "unchanged";
    EXPECT_NE(record.FindString(archive, "missing", &pointer), B_OK);
    EXPECT_STREQ(pointer, "unchanged");
    entry_ref ref(3, 4, "leaf");
    EXPECT_NE(record.FindRef(archive, "missing", &ref), B_OK);
    EXPECT_EQ(ref, entry_ref(3, 4, "leaf"));
    BMessage nested('keep');
    EXPECT_NE(record.FindMessage(archive, "text", &nested), B_OK);
    EXPECT_EQ(nested.what, uint32('keep'));
}

TEST(Archivable, AFileLackingKeysChangesOnlyTheKeysItHolds)
{
    const std::string path = path_in_home("partial.arc");
    BMessage archive;
    archive.AddString("text", "partial");
    archive.AddInt32("int32", 42);
    std::string flat(size_t(archive.FlattenedSize()), '\0');
    ASSERT_EQ(archive.Flatten(flat.data(), flat.size()), B_OK);
    std::ofstream(path, std::ios::binary) << flat;

    TRecord record;
    // Load reports false because keys are missing, yet the two that exist have been taken over. A
    // false result therefore does not mean an unchanged record.
    EXPECT_FALSE(record.Load(BEntry(path.c_str())));
    EXPECT_EQ(record.text, "partial");
    EXPECT_EQ(record.int32Value, 42);
    // Puts the two loaded fields back to their defaults so that expect_defaults() can check the
    // remaining ones.
    record.text = TRecord().text;
    record.int32Value = TRecord().int32Value;
    expect_defaults(record);
}

TEST(Archivable, ReadersTakeTheIndexedValue)
{
    BMessage archive;
    archive.AddInt32("n", 1);
    archive.AddInt32("n", 2);
    TRecord record;
    int32 value = 0;
    EXPECT_EQ(record.FindInt32(archive, "n", 1, &value), B_OK);
    EXPECT_EQ(value, 2);
    // Index 2 lies past the two stored values, so the call fails and value keeps the 2 from the
    // read before.
    EXPECT_NE(record.FindInt32(archive, "n", 2, &value), B_OK);
    EXPECT_EQ(value, 2);
}

TEST(Archivable, DamagedOrMissingFilesLoadNothing)
{
    const std::string fine = path_in_home("fine.arc");
    ASSERT_TRUE(changed_record().Save(BEntry(fine.c_str())));
    const std::string flat = file_bytes(fine);
    // The cut file is the first half of a valid one, so its start looks right and only the length
    // gives it away.
    const std::pair<const char*, std::string> files[] = {
        {"empty.arc", ""},
        {"garbage.arc", "this is not a flattened message at all"},
        {"cut.arc", flat.substr(0, flat.size() / 2)},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = path_in_home(name);
        std::ofstream(path, std::ios::binary) << bytes;
        TRecord record;
        EXPECT_FALSE(record.Load(BEntry(path.c_str()))) << name;
        expect_defaults(record);
    }
    TRecord record;
    EXPECT_FALSE(record.Load(BEntry(path_in_home("missing.arc").c_str())));
    expect_defaults(record);
}

TEST(Archivable, AFailedSaveLeavesTheEarlierFile)
{
    const std::string path = path_in_home("record.arc");
    ASSERT_TRUE(changed_record().Save(BEntry(path.c_str())));
    const std::string before = file_bytes(path);

    // This record holds default values while the file holds changed ones, so even a complete
    // overwrite would alter the bytes compared below.
    TRecord refusing;
    refusing.refuseArchive = true;
    EXPECT_FALSE(refusing.Save(BEntry(path.c_str())));
    EXPECT_EQ(file_bytes(path), before);

    // Save does not create missing parent folders; it fails instead.
    EXPECT_FALSE(TRecord().Save(BEntry(path_in_home("no/such/folder/record.arc").c_str())));
}

} // namespace

TEST(Archivable, StateSavedUnderTheSettingsFolderIsTheUsersAlone)
{
    // Under this mask, files and folders made with the usual modes would end up as 0644 and 0755.
    // The 0600 and 0700 expected below thus have to be asked for explicitly. The mask belongs to
    // the whole process, so the former one is put back.
    mode_t formerMask = umask(022);
    BEntry entry;
    ASSERT_TRUE(tovali::get_entry("VorlaneE_ExitStates.arc", &entry, tovali::BASE_DIR_SETTINGS,
        "VorlaneE"));
    ASSERT_TRUE(changed_record().Save(entry));
    umask(formerMask);
    const std::string settings = test::temp_root() + "/config/TOVALI";
    const std::pair<std::string, mode_t> expected[] = {
        {settings, 0700},
        {settings + "/VorlaneE", 0700},
        {settings + "/VorlaneE/VorlaneE_ExitStates.arc", 0600},
    };
    for (const auto& [path, mode] : expected) {
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, mode) << path;
    }
}
