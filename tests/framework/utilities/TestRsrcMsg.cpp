/*
 * Checks that a message can be loaded from a flattened BMessage on disk, and that a load which
 * fails leaves the what code and fields as they were.
 */
#include "framework/RsrcMsg.h"

#include <fstream>
#include <gtest/gtest.h>
#include <storage/Entry.h>

#include "common/TempHome.h"

namespace {

TEST(RsrcMsg, ReadsAFlattenedMessageFile)
{
    BMessage stored('stor');
    stored.AddString("text", "hello");
    std::string flat(size_t(stored.FlattenedSize()), '\0');
    ASSERT_EQ(stored.Flatten(flat.data(), flat.size()), B_OK);
    const std::string path = test::temp_root() + "/message.arc";
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so the
    // bytes are written before SetToFile reads them.
    std::ofstream(path, std::ios::binary) << flat;

    tovali::TRsrcMsg message;
    ASSERT_EQ(message.SetToFile(BEntry(path.c_str())), B_OK);
    EXPECT_EQ(message.what, uint32('stor'));
    const char* text = nullptr;
    ASSERT_EQ(message.FindString("text", &text), B_OK);
    EXPECT_STREQ(text, "hello");
}

TEST(RsrcMsg, AFailedReadLeavesTheMessage)
{
    const std::string path = test::temp_root() + "/damaged.arc";
    std::ofstream(path, std::ios::binary) << "not a message";
    tovali::TRsrcMsg message;
    // A preset code and field would show a load that cleared or overwrote the message before
    // failing.
    message.what = 'keep';
    message.AddInt32("n", 1);
    EXPECT_NE(message.SetToFile(BEntry(path.c_str())), B_OK);
    EXPECT_NE(message.SetToFile(BEntry((test::temp_root() + "/missing.arc").c_str())), B_OK);
    // This test program carries no resources.
    EXPECT_NE(message.SetToResource("Settings"), B_OK);
    EXPECT_EQ(message.what, uint32('keep'));
    EXPECT_TRUE(message.HasInt32("n"));
}

} // namespace
