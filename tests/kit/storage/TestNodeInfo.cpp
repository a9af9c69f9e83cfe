/*
 * Checks that a MIME type set through BNodeInfo lands in the node's mime_type attribute, and that
 * plain BNode calls read and write the same attribute. A test opens the node first, wraps it in a
 * BNodeInfo, then goes through either side to compare the two.
 */
#include <storage/NodeInfo.h>

#include <storage/File.h>
#include <storage/Node.h>

#include "StorageFixture.h"

using NodeInfoTest = StorageTest;

TEST_F(NodeInfoTest, ATypeIsSetAndReadBack)
{
    WriteFile(At("Song.lrc"), "[00:01]a\n");
    BFile file(At("Song.lrc").c_str(), B_READ_WRITE);
    BNodeInfo info(&file);
    ASSERT_EQ(info.InitCheck(), B_OK);
    char type[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(info.SetType("text/plain"), B_OK);

    BNode node(At("Song.lrc").c_str());
    BNodeInfo reread(&node);
    ASSERT_EQ(reread.GetType(type), B_OK);
    EXPECT_STREQ(type, "text/plain");
    char raw[32] = {};
    // The ten characters of "text/plain" are stored without a terminating null, so the count is
    // 10, not 11.
    EXPECT_EQ(node.ReadAttr("mime_type", B_MIME_TYPE, 0, raw, sizeof(raw)), 10);

    // A null type removes the attribute, which the second handle then sees as a missing entry.
    ASSERT_EQ(info.SetType(nullptr), B_OK);
    EXPECT_EQ(reread.GetType(type), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeInfoTest, BadTypesAreRefusedAndDamagedOnesReported)
{
    WriteFile(At("f"), "");
    BNode node(At("f").c_str());
    BNodeInfo info(&node);
    for (const char* bad : {"plain", "text/", "/plain", "text/pl ain"})
        EXPECT_EQ(info.SetType(bad), B_BAD_VALUE) << bad;
    std::string tooLong = "text/" + std::string(300, 'a');
    EXPECT_EQ(info.SetType(tooLong.c_str()), B_BAD_VALUE);

    char type[B_MIME_TYPE_LENGTH];
    // Writing the attribute directly gets round the checks in SetType, which would refuse such a
    // value.
    ASSERT_EQ(node.WriteAttr("mime_type", B_MIME_TYPE, 0, "\x01garbage", 8), 8);
    EXPECT_EQ(info.GetType(type), B_BAD_DATA);
    // Ten bytes include the terminating null, so GetType must accept a stored type with or without
    // one.
    ASSERT_EQ(node.WriteAttr("mime_type", B_MIME_TYPE, 0, "text/html", 10), 10);
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, "text/html");
}

TEST_F(NodeInfoTest, AFileSystemWithoutUserAttributesHasNoTypes)
{
    BNode node("/proc/self/status");
    ASSERT_EQ(node.InitCheck(), B_OK);
    BNodeInfo info(&node);
    char type[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetType(type), B_UNSUPPORTED);
    EXPECT_NE(info.SetType("text/plain"), B_OK);
    EXPECT_EQ(BNodeInfo(nullptr).InitCheck(), B_BAD_VALUE);
}

TEST_F(NodeInfoTest, AttributesWriteAtAnOffset)
{
    WriteFile(At("f"), "");
    BNode node(At("f").c_str());
    ASSERT_EQ(node.WriteAttr("note", B_STRING_TYPE, 0, "hello", 5), 5);
    // Overwriting from offset 3 turns "hello" into "help!"; reading from offset 1 then yields the
    // four bytes "elp!".
    ASSERT_EQ(node.WriteAttr("note", B_STRING_TYPE, 3, "p!", 2), 2);
    char buffer[8] = {};
    EXPECT_EQ(node.ReadAttr("note", B_STRING_TYPE, 1, buffer, sizeof(buffer)), 4);
    EXPECT_STREQ(buffer, "elp!");
    EXPECT_EQ(node.RemoveAttr("note"), B_OK);
    EXPECT_EQ(node.ReadAttr("note", B_STRING_TYPE, 0, buffer, sizeof(buffer)), B_ENTRY_NOT_FOUND);
}
