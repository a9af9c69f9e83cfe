/*
 * Checks BDirectory and create_directory against folders made on the real disk: listing, creating,
 * looking up and refusing. Entries are made through either the kit or plain system calls and then
 * read back through the other where that matters.
 */
#include <storage/Directory.h>

#include <set>
#include <unistd.h>

#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Path.h>

#include "StorageFixture.h"

using DirectoryTest = StorageTest;

TEST_F(DirectoryTest, ListsEveryEntryOnceAndRewinds)
{
    WriteFile(At("a.llt"), "");
    WriteFile(At("b.llt"), "");
    ASSERT_EQ(mkdir(At("sub").c_str(), 0755), 0);
    BDirectory dir(fRoot.c_str());
    ASSERT_EQ(dir.InitCheck(), B_OK);
    EXPECT_EQ(dir.CountEntries(), 3);

    std::set<std::string> names;
    BEntry entry;
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);
    ASSERT_EQ(entry.GetName(name), B_OK);
    names.insert(name);
    // Counting in the middle of a listing must not move the read position, or the loop below would
    // miss or repeat entries.
    EXPECT_EQ(dir.CountEntries(), 3);
    while (dir.GetNextEntry(&entry) == B_OK) {
        ASSERT_EQ(entry.GetName(name), B_OK);
        names.insert(name);
    }
    // A set leaves the order open but also hides repeats; the count of 3 after rewinding is what
    // would show one.
    EXPECT_EQ(names, (std::set<std::string>{"a.llt", "b.llt", "sub"}));
    EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);

    ASSERT_EQ(dir.Rewind(), B_OK);
    entry_ref ref;
    int count = 0;
    while (dir.GetNextRef(&ref) == B_OK) {
        EXPECT_TRUE(BEntry(&ref).Exists()) << ref.name;
        count++;
    }
    EXPECT_EQ(count, 3);
}

TEST_F(DirectoryTest, CreatesFilesAndFolders)
{
    BDirectory dir(fRoot.c_str());
    BDirectory sub;
    ASSERT_EQ(dir.CreateDirectory("Language", &sub), B_OK);
    EXPECT_EQ(dir.CreateDirectory("Language", nullptr), B_FILE_EXISTS);
    BFile file;
    ASSERT_EQ(sub.CreateFile("English.llt", &file), B_OK);
    EXPECT_EQ(file.Write("x", 1), 1);
    // The last argument forbids replacing an existing file, and the x read back next shows that
    // the content survived the refusal.
    EXPECT_EQ(sub.CreateFile("English.llt", nullptr, true), B_FILE_EXISTS);
    EXPECT_EQ(ReadFile(At("Language/English.llt")), "x");
    EXPECT_TRUE(dir.Contains("Language/English.llt", B_FILE_NODE));
    EXPECT_FALSE(dir.Contains("Language/English.llt", B_DIRECTORY_NODE));
    EXPECT_FALSE(dir.Contains("Language/Missing.llt"));
    BEntry parent;
    BDirectory parentDir;
    ASSERT_EQ(BEntry(At("Language/English.llt").c_str()).GetParent(&parentDir), B_OK);
    // GetEntry gives the folder's own entry, here Language, not one inside it.
    ASSERT_EQ(parentDir.GetEntry(&parent), B_OK);
    EXPECT_EQ(BPath(&parent), At("Language").c_str());
}

TEST_F(DirectoryTest, CreateDirectoryMakesEveryParent)
{
    EXPECT_EQ(create_directory(At("TOVALI/VorlaneE/deep").c_str(), 0777), B_OK);
    EXPECT_TRUE(BEntry(At("TOVALI/VorlaneE/deep").c_str()).IsDirectory());
    // A folder that already exists counts as success.
    EXPECT_EQ(create_directory(At("TOVALI/VorlaneE").c_str(), 0777), B_OK);
    WriteFile(At("file"), "");
    // A plain file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_EQ(create_directory(At("file/below").c_str(), 0777), B_NOT_A_DIRECTORY);
}

TEST_F(DirectoryTest, MissingAndWrongKindsAreRefused)
{
    EXPECT_EQ(BDirectory(At("missing").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    WriteFile(At("file"), "");
    EXPECT_EQ(BDirectory(At("file").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
    BDirectory unset;
    BEntry entry;
    EXPECT_EQ(unset.GetNextEntry(&entry), B_NO_INIT);

    node_ref node;
    ASSERT_EQ(BEntry(fRoot.c_str()).GetNodeRef(&node), B_OK);
    // Opened from device and inode alone, without a path. The one entry counted is the file
    // written above.
    BDirectory byNode(&node);
    ASSERT_EQ(byNode.InitCheck(), B_OK);
    EXPECT_EQ(byNode.CountEntries(), 1);
}
