/*
 * Checks how TExitState goes into a BMessage and comes back. The archive must hold its keys in a
 * fixed order with fixed types, while reading is lenient: a key that is absent, of another type or
 * out of range leaves its field at the default. Each test builds its own records and messages, so
 * nothing is shared between them.
 */
#include "core/ExitState.h"

#include <app/Message.h>
#include <gtest/gtest.h>

namespace {

TEST(ExitState, ArchivesItsKeysInOrder)
{
    TExitState state;
    state.mode = 1;
    state.tagSeparator = 1;
    state.showStrip = true;
    state.snapToOnsets = true;
    state.snapWindow = 60;
    BMessage archive;
    ASSERT_TRUE(state.Archive(&archive));
    const std::pair<const char*, type_code> keys[] = {{"Mode", B_INT32_TYPE},
        {"_FPF", B_STRING_TYPE}, {"_WFr", B_RECT_TYPE}, {"TSep", B_INT32_TYPE},
        {"ShWv", B_BOOL_TYPE}, {"SnOn", B_BOOL_TYPE}, {"SnWn", B_INT32_TYPE}};
    // GetInfo with B_ANY_TYPE walks the names by index, so a key that moved fails here; the count
    // below catches one added at the end.
    for (int32 i = 0; i < 7; i++) {
        char* name = nullptr;
        type_code type = 0;
        ASSERT_EQ(archive.GetInfo(B_ANY_TYPE, i, &name, &type), B_OK);
        EXPECT_STREQ(name, keys[i].first);
        EXPECT_EQ(type, keys[i].second);
    }
    EXPECT_EQ(archive.CountNames(B_ANY_TYPE), 7);
    TExitState read;
    EXPECT_TRUE(read.Unarchive(archive));
    EXPECT_EQ(read.tagSeparator, 1);
    EXPECT_TRUE(read.showStrip);
    EXPECT_TRUE(read.snapToOnsets);
    EXPECT_EQ(read.snapWindow, 60);
}

TEST(ExitState, AFileWithoutTheStripKeysOrWithAStrangeWindowKeepsTheDefaults)
{
    // One value at zero, one below it and one just past the maximum: each must give the default
    // window, not the nearest allowed one.
    for (int32 stored : {0, -120, TExitState::kMaxSnapWindow + 1}) {
        TExitState earlier;
        BMessage archive;
        ASSERT_TRUE(earlier.Archive(&archive));
        for (const char* key : {"ShWv", "SnOn", "SnWn"})
            archive.RemoveName(key);
        archive.AddInt32("SnWn", stored);
        TExitState state;
        // The result is still true, as the strip keys do not count among those a complete file
        // needs.
        EXPECT_TRUE(state.Unarchive(archive));
        EXPECT_FALSE(state.showStrip);
        EXPECT_FALSE(state.snapToOnsets);
        EXPECT_EQ(state.snapWindow, TExitState::kDefaultSnapWindow) << stored;
    }
}

TEST(ExitState, AFileOfAnEarlierRunOrAStrangeSeparatorKeepsTheColon)
{
    for (int32 stored : {-1, 2, 58}) {
        TExitState earlier;
        BMessage archive;
        ASSERT_TRUE(earlier.Archive(&archive));
        archive.RemoveName("TSep");
        TExitState state;
        EXPECT_TRUE(state.Unarchive(archive)) << "the separator is no key every file has";
        // The same state reads the archive again, now with a separator outside the accepted
        // values; it must still hold 0.
        archive.AddInt32("TSep", stored);
        EXPECT_TRUE(state.Unarchive(archive));
        EXPECT_EQ(state.tagSeparator, 0) << stored;
    }
}

TEST(ExitState, AbsentOrMistypedKeysLeaveTheirFields)
{
    BMessage archive;
    archive.AddInt32("Mode", 2);
    // The folder is stored as a number here, so it counts as absent and the default path stays.
    archive.AddInt32("_FPF", 5);
    TExitState state;
    const std::string home = state.filePanelFolder;
    // False reports the incomplete archive, yet the valid "Mode" beside the bad key has been
    // taken.
    EXPECT_FALSE(state.Unarchive(archive));
    EXPECT_EQ(state.mode, 2);
    EXPECT_EQ(state.filePanelFolder, home);
    EXPECT_EQ(state.windowFrame, BRect(5, 24, 400, 200));
}

} // namespace
