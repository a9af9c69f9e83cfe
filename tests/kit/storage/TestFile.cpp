/*
 * Checks BFile against real files: what each open mode accepts and leaves on disk, how the
 * position moves, and which calls are refused. Contents are mostly verified through the fixture's
 * own reader, so a BFile error cannot hide itself. The last test opens a pipe on a second thread,
 * so that an open that blocks becomes a failure and not a hang.
 */
#include <storage/File.h>

#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Entry.h>

#include "StorageFixture.h"

using FileTest = StorageTest;

TEST_F(FileTest, OpenModes)
{
    struct Case {
        const char* name;
        bool exists;
        uint32 mode;
        status_t status;
        const char* contentAfter; // nullptr: no file afterwards
    };
    // Each row gives the state before, the mode, and the expected status and content. An empty
    // string means an existing empty file, unlike nullptr.
    const Case cases[] = {
        {"read-only missing", false, B_READ_ONLY, B_ENTRY_NOT_FOUND, nullptr},
        {"read-only keeps", true, B_READ_ONLY, B_OK, "old"},
        {"create makes", false, B_WRITE_ONLY | B_CREATE_FILE, B_OK, ""},
        {"create keeps", true, B_READ_WRITE | B_CREATE_FILE, B_OK, "old"},
        {"erase empties", true, B_WRITE_ONLY | B_ERASE_FILE, B_OK, ""},
        {"erase needs the file", false, B_WRITE_ONLY | B_ERASE_FILE, B_ENTRY_NOT_FOUND, nullptr},
        {"fail if exists", true, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS,
            "old"},
        {"fail if exists makes", false, B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK, ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new name, so no file left by an earlier row can affect it.
        std::string path = At("file" + std::to_string(index++));
        if (c.exists)
            WriteFile(path, "old");
        BFile file(path.c_str(), c.mode);
        EXPECT_EQ(file.InitCheck(), c.status);
        BEntry entry(path.c_str());
        EXPECT_EQ(entry.Exists(), c.contentAfter != nullptr);
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(ReadFile(path), c.contentAfter);
        }
    }
}

TEST_F(FileTest, ReadOnlyRefusesWritesAndWriteOnlyRefusesReads)
{
    WriteFile(At("a.txt"), "abc");
    BFile reader(At("a.txt").c_str(), B_READ_ONLY);
    ASSERT_EQ(reader.InitCheck(), B_OK);
    EXPECT_TRUE(reader.IsReadable());
    EXPECT_FALSE(reader.IsWritable());
    // Any negative value will do, as the exact error is not fixed here.
    EXPECT_LT(reader.Write("x", 1), 0);
    EXPECT_LT(reader.WriteAt(0, "x", 1), 0);
    EXPECT_LT(reader.SetSize(0), 0);
    EXPECT_EQ(ReadFile(At("a.txt")), "abc");

    BFile writer(At("a.txt").c_str(), B_WRITE_ONLY);
    char buffer[4];
    EXPECT_LT(writer.Read(buffer, sizeof(buffer)), 0);
    EXPECT_LT(writer.ReadAt(0, buffer, sizeof(buffer)), 0);
}

TEST_F(FileTest, ReadWriteSeekAndSizes)
{
    BFile file(At("data").c_str(), B_READ_WRITE | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.Position(), 11);
    off_t size = -1;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 11);

    EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
    char buffer[16] = {};
    // Of 11 bytes 5 remain after position 6, so a larger request is cut short. The zeroed buffer
    // ends the string.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0);
    // Five back from the end at 11 gives 6.
    EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
    EXPECT_EQ(file.Seek(0, 7), B_BAD_VALUE);

    EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
    // WriteAt and ReadAt take their own offset and leave the position where Seek put it.
    EXPECT_EQ(file.Position(), 6);
    std::memset(buffer, 0, sizeof(buffer));
    EXPECT_EQ(file.ReadAt(0, buffer, 5), 5);
    EXPECT_STREQ(buffer, "Jello");

    ASSERT_EQ(file.SetSize(5), B_OK);
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 5);
    ASSERT_EQ(file.SetSize(8), B_OK);
    // Growing from 5 to 8 adds zero bytes. The explicit length keeps them in the expected string,
    // which would otherwise end at the first one.
    EXPECT_EQ(ReadFile(At("data")), std::string("Jello\0\0\0", 8));
}

TEST_F(FileTest, AppendModeWritesAtTheEnd)
{
    WriteFile(At("log"), "one");
    BFile file(At("log").c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // Append mode must ignore this seek; if it counted, the write would replace one and leave only
    // two.
    file.Seek(0, SEEK_SET);
    EXPECT_EQ(file.Write("two", 3), 3);
    EXPECT_EQ(ReadFile(At("log")), "onetwo");
}

TEST_F(FileTest, AFileThatVanishesStaysReadableWhileOpen)
{
    WriteFile(At("gone"), "still here");
    BFile file(At("gone").c_str(), B_READ_ONLY);
    ASSERT_EQ(unlink(At("gone").c_str()), 0);
    char buffer[16] = {};
    // Unlinking removes the name, but the data lives as long as it is held open, so all 10 bytes
    // can be read while a new open fails.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 10);
    EXPECT_FALSE(BEntry(At("gone").c_str()).Exists());
    EXPECT_EQ(BFile(At("gone").c_str(), B_READ_ONLY).InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(FileTest, FoldersAndUnsetFilesAreRefused)
{
    EXPECT_EQ(BFile(fRoot.c_str(), B_READ_ONLY).InitCheck(), B_IS_A_DIRECTORY);
    BFile unset;
    EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
    EXPECT_EQ(unset.Read(nullptr, 0), B_NO_INIT);
}

// A named pipe with no one at its other end must not hold the caller (a
// window thread opening what the user chose) until someone comes.
TEST_F(FileTest, APipeWithNoOneAtTheOtherEndOpensWithoutWaiting)
{
    std::string pipe = At("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (uint32 mode : {uint32(B_READ_ONLY), uint32(B_WRITE_ONLY)}) {
        SCOPED_TRACE(mode);
        auto opened = std::async(std::launch::async, [&] {
            BFile file(pipe.c_str(), mode);
            char byte;
            // Either outcome is fine: the open is refused, or the read returns without data. What
            // matters is that the call comes back.
            return file.InitCheck() != B_OK || file.Read(&byte, 1) <= 0;
        });
        if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Free the blocked open by joining the other end, then fail.
            int other = open(pipe.c_str(), (mode == B_READ_ONLY ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
            if (other >= 0)
                close(other);
            // The task uses pipe and mode by reference, so it has to end before this scope is
            // left.
            opened.wait();
            FAIL() << "opening the pipe waited for the other end";
        }
        EXPECT_TRUE(opened.get());
    }
}
