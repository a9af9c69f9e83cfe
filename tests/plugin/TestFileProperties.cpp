/*
 * Checks what a save by an ordinary user does to a file's owner, group, mode and hard links, and
 * that a file they may not write stays as it was. The test runs as root and prepares the files,
 * then starts a child process that gives up root, drives the editor over them and prints the
 * alerts it meets. The parent then judges the child's exit status, its output and the state of the
 * files on disk.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EditorDriver.h"
#include "common/ChildProcess.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

using test::EditorDriver;
using test::read_file;
using test::write_file;
namespace fs = std::filesystem;

namespace {

// The user who saves, and a group they belong to beside their own.
constexpr uid_t kUser = 4242;
constexpr gid_t kUserGroup = 4242;
// A supplementary group of the user, which gives access to a file through its group bits even when
// someone else owns it.
constexpr gid_t kSharedGroup = 4343;

constexpr const char* kOriginal = "[00:01]line\nsecond\n";
// What one "+" makes of the original: the standard tag moves by a second and the untagged line
// stays.
constexpr const char* kNudged = "[00:02]line\nsecond\n";

// Becomes the user, with a home of their own, and runs the editor in the
// player: each file named is opened, its first tag nudged and the file saved;
// the text of every alert a save puts up is printed, the alert answered and the
// document given up.
int nudge_and_save_as_user(int argc, char** argv)
{
    const gid_t groups[] = {kUserGroup, kSharedGroup};
    // The groups must be set before the user id, as the process may no longer change them once it
    // has stopped being root. Exit codes tell the failures apart: 100 is this set-up, and for file
    // i a plain i means it did not open, 50 + i or 60 + i an alert step, 80 + i the final wait.
    if (argc < 2 || setgroups(2, groups) != 0 || setgid(kUserGroup) != 0 || setuid(kUser) != 0)
        return 100;
    // The first argument is the user's root folder, not a program name; the files start at index
    // 1. The environment is set before the host starts, so the player and editor see it.
    const std::string home = argv[0];
    setenv("HOME", (home + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
    test::RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    for (int i = 1; i < argc; i++) {
        editor.Drop(argv[i]);
        if (!editor.TitleBecomes(fs::path(argv[i]).filename().string() + " - Vorlane Editor"))
            return i;
        editor.Key('t', B_COMMAND_KEY);
        editor.Key('+');
        kit::harness::press_key(editor.window, 's', B_COMMAND_KEY);
        // A save that succeeds puts up no alert and skips this block.
        if (BAlert* alert = kit::harness::find_alert(500000)) {
            std::printf("%s: %s\n", fs::path(argv[i]).filename().c_str(), alert->Text());
            std::fflush(stdout);
            if (kit::harness::answer_alert("U) Understood") != B_OK
                || kit::harness::wait_for_idle() != B_OK)
                return 50 + i;
            // The document a save failed for is still modified: a new one
            // drops it.
            kit::harness::press_key(editor.window, 'n', B_COMMAND_KEY);
            if (kit::harness::find_alert() == nullptr || kit::harness::answer_alert('n') != B_OK)
                return 60 + i;
        }
        if (kit::harness::wait_for_idle() != B_OK)
            return 80 + i;
    }
    return 0;
}

// The name must match the one the test passes to start_child.
test::ChildRegistration sSaver("nudge-and-save-as-user", nudge_and_save_as_user);

// A failed stat is recorded as a test failure and gives a zeroed result, so the caller goes on
// with its other checks.
struct stat stat_of(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st;
}

std::string file_of(const std::string& path, uid_t owner, gid_t group, mode_t mode)
{
    write_file(path, kOriginal);
    // The owner is set before the mode because chown may clear mode bits.
    EXPECT_EQ(chown(path.c_str(), owner, group), 0) << path;
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
}

} // namespace

TEST(FileProperties, ASaveByAnotherUserKeepsOwnerGroupModeAndLinksAndRefusesWhatTheyMayNotWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "saving as another user needs to run as root, to become that user";
    const std::string root = test::temp_root() + "/user";
    for (const char* folder : {"home", "config", "runtime", "songs"})
        fs::create_directories(root + "/" + folder);
    fs::permissions(root + "/runtime", fs::perms::owner_all);
    const std::string songs = root + "/songs";
    // The child is no longer root, so it needs leave to pass through the temporary root to reach
    // its own folders.
    ASSERT_EQ(chmod(test::temp_root().c_str(), 0755), 0);
    for (const char* folder : {"", "/home", "/config", "/runtime", "/songs"})
        ASSERT_EQ(chown((root + folder).c_str(), kUser, kUserGroup), 0);

    const std::string shared = file_of(songs + "/shared.lrc", kUser, kSharedGroup, 0664);
    // Root owns this file and the user may write it through the shared group alone. Replacing it
    // with a new file would make the user its owner, which the check for owner 0 would catch.
    const std::string others = file_of(songs + "/others.lrc", 0, kSharedGroup, 0664);
    // The user owns both file and folder and could replace the file by a rename, yet its missing
    // write bits must make the save fail.
    const std::string readOnly = file_of(songs + "/read-only.lrc", kUser, kUserGroup, 0444);
    const std::string linked = file_of(songs + "/linked.lrc", kUser, kUserGroup, 0640);
    const std::string otherName = songs + "/other-name.lrc";
    ASSERT_EQ(link(linked.c_str(), otherName.c_str()), 0);
    const ino_t linkedNode = stat_of(linked).st_ino;

    const std::string output = root + "/saver.out";
    // The second name of the linked file is not passed on, so its changed bytes below can come
    // only through the link.
    pid_t child = test::start_child("nudge-and-save-as-user",
        {root, shared, others, readOnly, linked}, output);
    ASSERT_GT(child, 0);
    EXPECT_EQ(test::wait_child(child, 60), 0) << read_file(output);

    const struct {
        std::string path;
        std::string bytes;
        uid_t owner;
        gid_t group;
        mode_t mode;
    } expected[] = {
        {shared, kNudged, kUser, kSharedGroup, 0664},
        {others, kNudged, 0, kSharedGroup, 0664},
        {readOnly, kOriginal, kUser, kUserGroup, 0444},
        {linked, kNudged, kUser, kUserGroup, 0640},
        {otherName, kNudged, kUser, kUserGroup, 0640},
    };
    for (const auto& file : expected) {
        SCOPED_TRACE(file.path);
        struct stat st = stat_of(file.path);
        EXPECT_EQ(read_file(file.path), file.bytes);
        EXPECT_EQ(st.st_uid, file.owner);
        EXPECT_EQ(st.st_gid, file.group);
        // The mask drops the file type and keeps the permission, set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, file.mode);
    }
    // The same inode with two links shows that the save wrote into the existing file; a
    // replacement would have left the other name with the old text.
    EXPECT_EQ(stat_of(linked).st_ino, linkedNode);
    EXPECT_EQ(stat_of(linked).st_nlink, 2u);
    // The one refused save says why, and no other save asked anything.
    EXPECT_EQ(read_file(output).find("others.lrc:"), std::string::npos) << read_file(output);
    EXPECT_NE(read_file(output).find("read-only.lrc: "), std::string::npos) << read_file(output);
    EXPECT_NE(read_file(output).find("Permission denied"), std::string::npos) << read_file(output);
    // The folder must hold just the five files prepared, with no temporary file left by a save or
    // by the refusal. The names are sorted because a directory listing has no fixed order.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(songs))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"linked.lrc", "other-name.lrc", "others.lrc",
                        "read-only.lrc", "shared.lrc"}));
}
