/*
 * Checks that tovali::replace_file either puts the new content in place or keeps the old, with
 * attributes, permissions, hard links and leftover temporary files in play. The program defines
 * fsetxattr and setxattr itself, and both pass through attribute_set, where a test can watch the
 * file or force an error before the real system call is made. SafeFileTest supplies the folder and
 * the path and disarms these hooks after each test. Comparing the folder's entries shows temporary
 * files left behind.
 */
#include "framework/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "common/TempHome.h"

// Setting an attribute goes through these, so that a test can fail it or look at
// the file at the moment it happens; unarmed they do what the system does.
namespace {

// The errno value to fail with; 0 lets the call go through.
std::atomic<int> sFailWith{0};
std::function<void(const struct stat&)> sOnSetAttribute;

// The observer runs before the forced failure, so it sees the file even when the call then fails.
int attribute_set(const struct stat& file)
{
    if (sOnSetAttribute)
        sOnSetAttribute(file);
    if (sFailWith != 0) {
        errno = sFailWith;
        return -1;
    }
    return 0;
}

} // namespace

// This definition takes the place of the C library's for the whole program. Calling fsetxattr from
// here would come straight back, hence the direct system call.
extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    struct stat file {};
    fstat(fd, &file);
    if (attribute_set(file) != 0)
        return -1;
    return int(syscall(SYS_fsetxattr, fd, name, value, size, flags));
}

extern "C" int setxattr(const char* path, const char* name, const void* value, size_t size, int flags)
{
    // stat follows a symbolic link as setxattr does, so the hook sees the file that would get the
    // attribute.
    struct stat file {};
    stat(path, &file);
    if (attribute_set(file) != 0)
        return -1;
    return int(syscall(SYS_setxattr, path, name, value, size, flags));
}

namespace {

class SafeFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        fFolder = test::temp_root() + "/songs";
        mkdir(fFolder.c_str(), 0777);
        fPath = fFolder + "/song.lrc";
    }

    // The hooks are globals, and an observer may refer to variables of a test body that has
    // returned. Clearing them here also covers a test that an assertion ended early.
    void TearDown() override
    {
        sFailWith = 0;
        sOnSetAttribute = nullptr;
    }

    void Write(const std::string& path, const std::string& bytes, mode_t mode)
    {
        std::ofstream(path, std::ios::binary) << bytes;
        // The mode for a new file is subject to the umask, so chmod sets the exact one.
        chmod(path.c_str(), mode);
    }

    // Gives path a user attribute; false where the file system keeps none.
    bool Tag(const std::string& path)
    {
        // The direct system call passes by the hooks, so tagging a file neither fails on request
        // nor reaches the observer.
        const char value[] = "5 stars";
        return syscall(SYS_setxattr, path.c_str(), "user.rating", value, sizeof value, 0) == 0;
    }

    std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> Entries()
    {
        std::vector<std::string> names;
        DIR* dir = opendir(fFolder.c_str());
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        // readdir promises no order, so the names are sorted to make lists comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string fFolder;
    std::string fPath;
};

TEST_F(SafeFileTest, AnAttributeThatCannotBeCarriedOverFailsTheSaveAndKeepsTheOldFile)
{
    Write(fPath, "old\n", 0644);
    // Without an attribute on the old file there would be nothing to carry over, and the forced
    // error would never be met.
    if (!Tag(fPath))
        GTEST_SKIP() << "this file system keeps no user attributes";
    for (int error : {ENOSPC, E2BIG, EIO}) {
        sFailWith = error;
        EXPECT_NE(tovali::replace_file(fPath.c_str(), "new\n"), B_OK) << error;
        EXPECT_EQ(Bytes(fPath), "old\n");
        EXPECT_EQ(Entries(), std::vector<std::string>{"song.lrc"});
    }
    sFailWith = 0;
    // The same save succeeds once the error is off, so the attribute alone made it fail.
    EXPECT_EQ(tovali::replace_file(fPath.c_str(), "new\n"), B_OK);
    EXPECT_EQ(Bytes(fPath), "new\n");
}

TEST_F(SafeFileTest, ThePrivateFilesNewContentIsNeverOpenToOthers)
{
    Write(fPath, "secret\n", 0600);
    if (!Tag(fPath))
        GTEST_SKIP() << "this file system keeps no user attributes";
    struct stat seen {};
    sOnSetAttribute = [&](const struct stat& file) { seen = file; };
    ASSERT_EQ(tovali::replace_file(fPath.c_str(), "new secret\n"), B_OK);
    // seen starts zeroed, so this check also fails when the hook was never called, which the size
    // check could not show.
    EXPECT_EQ(seen.st_mode & 0777, 0600u);
    EXPECT_EQ(seen.st_size, 0) << "the mode must be set before any byte is written";
    struct stat after;
    ASSERT_EQ(stat(fPath.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
}

// Gives the number of a process that no longer exists: waiting for the child also removes its
// entry from the process table. _exit keeps the child from running the parent's exit handlers.
pid_t finished_process()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(SafeFileTest, ASaveRemovesWhatKilledSavesOfTheSameFileLeftBehind)
{
    Write(fPath, "old\n", 0644);
    const std::string dead = std::to_string(finished_process());
    const std::string live = std::to_string(getpid());
    const std::vector<std::string> stale = {
        ".song.lrc." + dead + "-0.tmp",
        ".song.lrc." + dead + "-17.tmp",
    };
    // Each name misses the pattern of a dead save in one respect, the last by lacking the leading
    // dot, so all must outlive the save.
    const std::vector<std::string> kept = {
        ".song.lrc." + live + "-999.tmp", // a save of this process in progress
        ".other.lrc." + dead + "-0.tmp", // another file's
        ".song.lrc." + dead + ".tmp", // not a temporary's name
        "song.lrc." + dead + "-0.tmp",
    };
    for (const auto* names : {&stale, &kept}) {
        for (const std::string& name : *names)
            Write(fFolder + "/" + name, "partial", 0644);
    }

    ASSERT_EQ(tovali::replace_file(fPath.c_str(), "new\n"), B_OK);
    std::vector<std::string> expected = kept;
    expected.push_back("song.lrc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(Bytes(fPath), "new\n");
}

} // namespace

namespace {

TEST_F(SafeFileTest, AFailedWriteIntoAHardLinkedFileBringsBackItsOldText)
{
    // A folder of its own, so that Entries lists just the two names of the linked file.
    fFolder = test::temp_root() + "/linked";
    ASSERT_EQ(mkdir(fFolder.c_str(), 0777), 0);
    fPath = fFolder + "/song.lrc";
    Write(fPath, "old\n", 0644);
    const std::string otherName = fFolder + "/other.lrc";
    ASSERT_EQ(link(fPath.c_str(), otherName.c_str()), 0);
    // The write into the file itself stops at the size limit, past the copy of
    // the old text and the old text itself.
    pid_t child = fork();
    // The limit is set in a child because lowering the hard limit cannot be undone without
    // privileges. At 64 bytes the old text of 4 bytes and its copy fit, and the new 1000 do not.
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is turned round: 0 says that the save failed as expected.
        _exit(tovali::replace_file(fPath.c_str(), std::string(1000, 'x')) == B_OK ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is reported";
    EXPECT_EQ(Bytes(fPath), "old\n");
    EXPECT_EQ(Bytes(otherName), "old\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.lrc", "song.lrc"}));

    ASSERT_EQ(tovali::replace_file(fPath.c_str(), "new\n"), B_OK);
    // The other name shows the new text too, so it went into the shared file; a new file renamed
    // over song.lrc would have parted the two names.
    EXPECT_EQ(Bytes(otherName), "new\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.lrc", "song.lrc"}));
}

} // namespace
