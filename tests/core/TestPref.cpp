/*
 * Checks the preference record against its archive form: key order and types, defaults, a full
 * round trip, partial notices, wrongly typed fields and the cut of a long font name. kAllKeys is
 * the reference for the layout, and the appearance archive is checked as a slice of it. Whole
 * records are compared through their flattened bytes, which covers every archived field at once.
 * Unarchive returns false when keys are missing but still applies those it finds, and several
 * tests rest on that.
 */
#include "core/Pref.h"

#include <app/Message.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Key {
    const char* name;
    type_code type;
};

// The archive's keys in the order the record writes them.
const std::vector<Key> kAllKeys = {
    {"SoTp", B_BOOL_TYPE}, {"FntL", B_INT32_TYPE}, {"REnc", B_INT32_TYPE},
    {"MTmI", B_INT64_TYPE}, {"LLTF", B_STRING_TYPE}, {"AAli", B_BOOL_TYPE},
    {"UAFr", B_BOOL_TYPE}, {"UBGI", B_BOOL_TYPE}, {"FntF", B_STRING_TYPE},
    {"ImgA", B_INT32_TYPE}, {"FntS", B_FLOAT_TYPE}, {"ABCl", B_RAW_TYPE},
    {"AFCl", B_RAW_TYPE}, {"ALCl", B_RAW_TYPE}, {"BGCl", B_RAW_TYPE}, {"LyCl", B_RAW_TYPE},
    {"BGIF", B_STRING_TYPE}, {"DbBf", B_BOOL_TYPE}, {"STlB", B_BOOL_TYPE},
    {"WCRT", B_INT32_TYPE}, {"WEnc", B_INT32_TYPE}, {"TmDf", B_INT32_TYPE},
};

// Lists the names and types by index until GetInfo fails. The entries hold name pointers, not
// copies of the text, so the list is used only while the message lives.
std::vector<Key> keys_of(const BMessage& message)
{
    std::vector<Key> keys;
    char* name = nullptr;
    type_code type = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++)
        keys.push_back({name, type});
    return keys;
}

// The size must match before the loop indexes both lists. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void expect_keys(const BMessage& message, const std::vector<Key>& expected)
{
    std::vector<Key> keys = keys_of(message);
    ASSERT_EQ(keys.size(), expected.size());
    for (size_t i = 0; i < keys.size(); i++) {
        EXPECT_STREQ(keys[i].name, expected[i].name) << i;
        EXPECT_EQ(keys[i].type, expected[i].type) << expected[i].name;
    }
}

bool same_color(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

TEST(Pref, ArchivesTheTwentyTwoKeysInOrderWithTheirTypes)
{
    TPref pref;
    BMessage archive;
    ASSERT_TRUE(pref.Archive(&archive));
    expect_keys(archive, kAllKeys);

    BMessage appearance;
    ASSERT_TRUE(pref.ArchiveAppearance(&appearance));
    // Entries 5 to 16, from "AAli" to "BGIF": the appearance archive is one unbroken run of twelve
    // keys from the full one, so a key inserted earlier in kAllKeys shifts these bounds.
    expect_keys(appearance, std::vector<Key>(kAllKeys.begin() + 5, kAllKeys.begin() + 17));

    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(archive.FindData("ABCl", B_RAW_TYPE, &data, &size), B_OK);
    ASSERT_EQ(size, 4);
    // The four bytes are red, green, blue and alpha in that order: 0x33 is 51, which matches the
    // default {51, 51, 0, 255}.
    EXPECT_EQ(std::memcmp(data, "\x33\x33\x00\xFF", 4), 0);
}

// The tests on mistyped fields expect these same values back, so a changed default has to be
// changed there too.
TEST(Pref, StartsWithTheDefaults)
{
    TPref pref;
    EXPECT_FALSE(pref.stayOnTop);
    EXPECT_EQ(pref.readEncoding, 4);
    EXPECT_EQ(pref.timerInterval, 25000);
    EXPECT_EQ(pref.langFile, "English.llt");
    EXPECT_TRUE(pref.antiAlias);
    EXPECT_TRUE(pref.activeFrame);
    EXPECT_STREQ(pref.fontFamily, "Haru");
    EXPECT_EQ(pref.fontSize, 12.0f);
    EXPECT_TRUE(same_color(pref.activeBackColor, {51, 51, 0, 255}));
    EXPECT_TRUE(same_color(pref.activeFrameColor, {255, 255, 153, 255}));
    EXPECT_TRUE(same_color(pref.activeTextColor, {255, 255, 204, 255}));
    EXPECT_TRUE(same_color(pref.backgroundColor, {0, 0, 0, 255}));
    EXPECT_TRUE(same_color(pref.lyricsColor, {255, 255, 255, 255}));
    EXPECT_EQ(pref.bgif, "");
    EXPECT_TRUE(pref.dbBf);
    EXPECT_TRUE(pref.showToolBar);
    EXPECT_EQ(pref.writeCRType, 0);
    EXPECT_EQ(pref.writeEncoding, 0);
    EXPECT_EQ(pref.timeOffset, 0);
}

TEST(Pref, RoundTripsEveryFieldIntoAFreshRecord)
{
    TPref pref;
    // The values differ from the defaults checked above, so a field that is lost on the way cannot
    // pass by chance.
    pref.stayOnTop = true;
    pref.fntL = 3;
    pref.readEncoding = 1;
    pref.timerInterval = 40000;
    pref.langFile = "Japanese.llt";
    pref.antiAlias = false;
    pref.activeFrame = false;
    pref.ubgi = true;
    pref.SetFontFamily("IPAGothic");
    pref.imgA = 2;
    pref.fontSize = 15.5f;
    pref.activeBackColor = {1, 2, 3, 4};
    pref.activeFrameColor = {5, 6, 7, 8};
    pref.activeTextColor = {9, 10, 11, 12};
    pref.backgroundColor = {13, 14, 15, 16};
    pref.lyricsColor = {17, 18, 19, 20};
    pref.bgif = "/tmp/back.png";
    pref.dbBf = false;
    pref.showToolBar = false;
    pref.writeCRType = 2;
    pref.writeEncoding = 1;
    pref.timeOffset = -250;

    BMessage archive;
    ASSERT_TRUE(pref.Archive(&archive));
    TPref loaded;
    ASSERT_TRUE(loaded.Unarchive(archive));
    // Archiving the loaded record again compares all fields without naming each: one that was not
    // read back would return to its default and change the bytes.
    BMessage again;
    ASSERT_TRUE(loaded.Archive(&again));
    ASSERT_EQ(again.FlattenedSize(), archive.FlattenedSize());
    std::vector<char> a(archive.FlattenedSize()), b(again.FlattenedSize());
    archive.Flatten(a.data(), a.size());
    again.Flatten(b.data(), b.size());
    EXPECT_EQ(a, b);
    EXPECT_EQ(loaded.timeOffset, -250);
    EXPECT_STREQ(loaded.fontFamily, "IPAGothic");
    EXPECT_TRUE(same_color(loaded.lyricsColor, {17, 18, 19, 20}));
}

TEST(Pref, ANoticeWithSomeKeysChangesOnlyThoseFields)
{
    TPref pref;
    BMessage notice;
    notice.AddBool("STlB", false);
    // One key out of twenty-two is an incomplete archive, hence false, though the field is set.
    EXPECT_FALSE(pref.Unarchive(notice));
    EXPECT_FALSE(pref.showToolBar);

    BMessage expected;
    // A default record with the same single change is the yardstick, so any other field the notice
    // disturbed shows up in the bytes.
    TPref defaults;
    defaults.showToolBar = false;
    defaults.Archive(&expected);
    BMessage actual;
    pref.Archive(&actual);
    std::vector<char> a(actual.FlattenedSize()), b(expected.FlattenedSize());
    actual.Flatten(a.data(), a.size());
    expected.Flatten(b.data(), b.size());
    EXPECT_EQ(a, b);
}

// Each entry is wrong in one way: a number for a bool, a string for a number, 32 bits for 64, or a
// colour of two or five bytes. "LyCl" has the right four bytes but the type B_RGB_COLOR_TYPE,
// where the record uses B_RAW_TYPE. All must leave the defaults.
TEST(Pref, FieldsOfAnotherTypeOrSizeCountAsAbsent)
{
    TPref pref;
    BMessage archive;
    archive.AddInt32("SoTp", 1);
    archive.AddString("REnc", "1");
    archive.AddInt32("MTmI", 5);
    archive.AddData("ABCl", B_RAW_TYPE, "\x01\x02", 2, true, 1);
    archive.AddData("AFCl", B_RAW_TYPE, "\x01\x02\x03\x04\x05", 5, true, 1);
    archive.AddData("LyCl", B_RGB_COLOR_TYPE, "\x01\x02\x03\x04", 4, true, 1);
    archive.AddInt32("FntF", 7);
    EXPECT_FALSE(pref.Unarchive(archive));
    EXPECT_FALSE(pref.stayOnTop);
    EXPECT_EQ(pref.readEncoding, 4);
    EXPECT_EQ(pref.timerInterval, 25000);
    EXPECT_TRUE(same_color(pref.activeBackColor, {51, 51, 0, 255}));
    EXPECT_TRUE(same_color(pref.activeFrameColor, {255, 255, 153, 255}));
    EXPECT_TRUE(same_color(pref.lyricsColor, {255, 255, 255, 255}));
    EXPECT_STREQ(pref.fontFamily, "Haru");
}

TEST(Pref, ALongFontFamilyIsCutToSixtyFourBytesAtACharacter)
{
    const std::string ascii(100, 'F');
    // 21 three-byte characters fill 63 bytes; the 22nd would end at byte 66.
    std::string japanese;
    for (int i = 0; i < 30; i++)
        japanese += "\xE3\x81\x82";
    // Too long, exactly at the limit, and a limit that falls inside a character: the last drops
    // the whole character and keeps 63 bytes, not 64 with a broken end.
    const std::pair<std::string, std::string> cases[] = {
        {ascii, ascii.substr(0, 64)},
        {ascii.substr(0, 64), ascii.substr(0, 64)},
        {japanese, japanese.substr(0, 63)},
    };
    for (const auto& [stored, held] : cases) {
        TPref pref;
        BMessage archive;
        archive.AddString("FntF", stored.c_str());
        // The result is not checked, as an archive with the font name alone is incomplete.
        pref.UnarchiveAppearance(archive);
        EXPECT_EQ(std::string(pref.fontFamily), held);
        // The array has a place past the longest name for the terminator, so even a name that
        // fills all 64 bytes ends properly.
        EXPECT_EQ(pref.fontFamily[TPref::kFontFamilyLength], '\0');
    }
}

} // namespace
