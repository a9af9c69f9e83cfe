#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Directory.h>
#include <storage/Entry.h>
#include <storage/File.h>

#include "StorageFixture.h"
#include "common/ChildProcess.h"

namespace {

// What a user without the rights sees: 0 when every answer is the expected one,
// else the number of the first wrong answer.
int check_refusals(const std::string& root)
{
    if (BFile((root + "/secret").c_str(), B_READ_ONLY).InitCheck() != B_PERMISSION_DENIED)
        return 1;
    if (BFile((root + "/secret").c_str(), B_WRITE_ONLY | B_ERASE_FILE).InitCheck()
        != B_PERMISSION_DENIED)
        return 2;
    BDirectory unreadable((root + "/unreadable").c_str());
    BEntry entry;
    if (unreadable.GetNextEntry(&entry) != B_PERMISSION_DENIED || unreadable.CountEntries() >= 0)
        return 3;
    if (BEntry((root + "/closed/inside").c_str()).InitCheck() != B_PERMISSION_DENIED)
        return 4;
    if (create_directory((root + "/closed/new/deeper").c_str(), 0777) != B_PERMISSION_DENIED)
        return 5;
    return 0;
}

// The superuser is not bound by permissions, so the checks run as "nobody".
test::ChildRegistration sAsNobody("refusals-as-nobody", [](int argc, char** argv) {
    if (argc != 1 || setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        return 100;
    return check_refusals(argv[0]);
});

} // namespace

using PermissionsTest = StorageTest;

TEST_F(PermissionsTest, FilesAndFoldersWithoutRightsAreRefused)
{
    WriteFile(At("secret"), "keep me");
    ASSERT_EQ(chmod(At("secret").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(At("unreadable").c_str(), 0311), 0);
    WriteFile(At("unreadable/hidden"), "");
    ASSERT_EQ(mkdir(At("closed").c_str(), 0700), 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(At("secret").c_str(), 0), 0);
        ASSERT_EQ(chmod(At("closed").c_str(), 0), 0);
        EXPECT_EQ(check_refusals(fRoot), 0);
    } else {
        // The other user must pass the test's own folders, and only those.
        ASSERT_EQ(chmod(test::temp_root().c_str(), 0755), 0);
        ASSERT_EQ(chmod(fRoot.c_str(), 0755), 0);
        pid_t child = test::start_child("refusals-as-nobody", {fRoot});
        ASSERT_GT(child, 0);
        EXPECT_EQ(test::wait_child(child), 0);
    }
    EXPECT_EQ(ReadFile(At("secret")), "keep me");
}
