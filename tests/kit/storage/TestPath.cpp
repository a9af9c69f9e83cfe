/*
 * Checks how BPath builds a path from a folder and an optional leaf, takes it apart again, and
 * reports bad input through InitCheck. Most cases work on the text alone; the last test creates a
 * real folder and a symbolic link to tell textual cleaning from resolving on disk.
 */
#include <storage/Path.h>

#include <climits>
#include <unistd.h>

#include <storage/Entry.h>

#include "StorageFixture.h"

using PathTest = StorageTest;

TEST_F(PathTest, PathsAreNormalised)
{
    struct Case {
        const char* dir;
        const char* leaf;
        const char* expected;
    };
    // A leaf may climb out of its folder: "/a/" with "../d" gives "/d". Climbing above the root
    // stays at "/".
    const Case cases[] = {
        {"/a/b/", nullptr, "/a/b"},
        {"/a//b/./c", nullptr, "/a/b/c"},
        {"/a/b/../c", nullptr, "/a/c"},
        {"/..", nullptr, "/"},
        {"/", nullptr, "/"},
        {"/a", "b/c", "/a/b/c"},
        {"/a/", "../d", "/d"},
    };
    for (const Case& c : cases) {
        BPath path(c.dir, c.leaf);
        ASSERT_EQ(path.InitCheck(), B_OK) << c.dir;
        EXPECT_STREQ(path.Path(), c.expected) << c.dir;
    }
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // A relative path is completed with the current working directory.
    EXPECT_EQ(BPath("x/y"), (std::string(cwd) + "/x/y").c_str());
}

TEST_F(PathTest, LeafParentAndAppend)
{
    BPath path("/music/album");
    EXPECT_STREQ(path.Leaf(), "album");
    ASSERT_EQ(path.Append("Song.lrc"), B_OK);
    EXPECT_STREQ(path.Path(), "/music/album/Song.lrc");
    BPath parent;
    ASSERT_EQ(path.GetParent(&parent), B_OK);
    EXPECT_STREQ(parent.Path(), "/music/album");
    BPath root("/");
    EXPECT_STREQ(root.Leaf(), "");
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
    // Append takes relative parts only, just as the constructor refuses an absolute leaf.
    EXPECT_EQ(path.Append("/absolute"), B_BAD_VALUE);
}

TEST_F(PathTest, BadPathsAreRefused)
{
    EXPECT_EQ(BPath("").InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath(static_cast<const char*>(nullptr)).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath("/a", "/b").InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BPath().Path(), nullptr);
}

TEST_F(PathTest, NormalizeResolvesLinksInTheFolder)
{
    ASSERT_EQ(mkdir(At("real").c_str(), 0755), 0);
    ASSERT_EQ(symlink(At("real").c_str(), At("link").c_str()), 0);
    EXPECT_EQ(BPath(At("link").c_str(), "file").InitCheck(), B_OK);
    EXPECT_STREQ(BPath(At("link").c_str(), "file").Path(), At("link/file").c_str());
    // With true as third argument the folder's link is followed. The leaf "file" is never created,
    // so only the folder has to exist.
    EXPECT_STREQ(BPath(At("link").c_str(), "file", true).Path(), At("real/file").c_str());
    EXPECT_EQ(BPath(At("missing").c_str(), "file", true).InitCheck(), B_ENTRY_NOT_FOUND);
}
