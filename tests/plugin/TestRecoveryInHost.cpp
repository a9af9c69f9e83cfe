/*
 * Ends editor sessions in child processes by signal and checks that the next start brings back the
 * text shown last, or drops it when told to. A session leaves its progress and the text after each
 * key as files in its run folder, and the restoring child leaves what it brought back, so the
 * tests work by comparing files. A child is waited for before its results are compared and the
 * next one starts, because they work on the same fixture file and recovery files. The last test
 * runs a host in its own process instead and checks which leftovers its start clears away.
 */
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EditorDriver.h"
#include "RecoverySession.h"
#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "editor/RecoveryFolder.h"
#include "host/RunningHost.h"

namespace fs = std::filesystem;

using test::count_recovery_files;
using test::EditorDriver;
using test::fixture_path;
using test::read_file;
using test::read_number;
using test::run_folder;
using test::RunningHost;

TEST(RecoveryInHost, KilledAtAnyPointTheNextStartRestoresWhatShowedLast)
{
    // Seeds and kill targets come from the seed of the gtest run, so the same run seed draws the
    // same ones again. Where the kill lands still depends on timing.
    std::mt19937 random(unsigned(testing::UnitTest::GetInstance()->random_seed()));
    const char* const ends[] = {"save", "new-no", "close-no"};
    constexpr int kKeys = 40;
    // Twelve rounds take the three ends in turn, so each end is used four times: round 4 ends with
    // "new-no", as 4 % 3 is 1.
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string seed = std::to_string(random());
        // Each round from the same file, so that its first stamp changes it.
        test::write_file(fixture_path(), test::kRecoveryFixture);
        // The same keys once to their end, for the document a key shows when
        // the kill came while it was handled.
        std::string reference = run_folder("reference-" + std::to_string(round));
        pid_t child = test::start_child("recovery-session",
            {reference, seed, std::to_string(kKeys), "discard"}, reference + "/output");
        ASSERT_EQ(test::wait_child(child, 120), 0) << read_file(reference + "/output");
        // A file left over here would be counted with those of the killed session below.
        ASSERT_EQ(count_recovery_files(), 0u) << "dropped changes are not kept";

        std::string killed = run_folder("killed-" + std::to_string(round));
        child = test::start_child("recovery-session", {killed, seed, std::to_string(kKeys), "hold"},
            killed + "/output");
        // Killed once the session has come to a random key, wherever it then is.
        const int target = 1 + int(random() % (kKeys - 5));
        // The target lies between 1 and 35, so at least five of the 40 keys come after it. It is
        // only a lower bound: the session goes on between this look and the kill.
        ASSERT_TRUE(test::eventually([&] { return read_number(killed + "/done") >= target; },
            std::chrono::seconds(60)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        // The numbers are read once the child is gone, when it can no longer move them on. Its
        // status tells nothing after SIGKILL.
        test::wait_child(child, 20);
        int done = read_number(killed + "/done");
        int pending = read_number(killed + "/pending");

        std::string restore = run_folder("restore-" + std::to_string(round));
        child = test::start_child("recovery-restore", {restore, ends[round % 3]},
            restore + "/output");
        ASSERT_EQ(test::wait_child(child, 120), 0) << read_file(restore + "/output");
        EXPECT_NE(read_file(restore + "/question").find("\"song.lrc\""), std::string::npos);
        EXPECT_NE(read_file(restore + "/status").find("Restored"), std::string::npos);
        std::string restored = read_file(restore + "/restored");
        std::string shown = read_file(killed + "/shown-" + std::to_string(done));
        // With done 17 and pending 18, the kill fell inside key 18. Either text is then right: the
        // killed session's shown-17, or the one after key 18, which is taken from the reference
        // run because the killed one may not have got to writing it.
        if (pending > done && restored != shown) {
            EXPECT_EQ(restored, read_file(reference + "/shown-" + std::to_string(pending)))
                << "killed while key " << pending << " was handled";
        } else {
            EXPECT_EQ(restored, shown) << "killed after key " << done;
        }
        EXPECT_EQ(count_recovery_files(), 0u) << ends[round % 3];
        // The text as shown lacks the line break that the saved file ends with.
        if (std::string(ends[round % 3]) == "save")
            EXPECT_EQ(read_file(fixture_path()), restored + "\n");
    }
}

TEST(RecoveryInHost, TerminateAndHangUpKeepTheChangesForTheNextStart)
{
    test::write_file(fixture_path(), test::kRecoveryFixture);
    for (int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        std::string session = run_folder(std::string("signal-") + std::to_string(number));
        pid_t child = test::start_child("recovery-session", {session, "7", "12", "hold"},
            session + "/output");
        // The signal waits for this file so that it comes after the twelfth key, whose text is
        // compared below.
        ASSERT_TRUE(test::eventually([&] { return fs::exists(session + "/held"); },
            std::chrono::seconds(60)));
        ASSERT_EQ(kill(child, number), 0);
        // Terminate quits the player through its quit path; hang-up ends it.
        int status = test::wait_child(child, 60);
        if (number == SIGTERM)
            EXPECT_EQ(status, 0);

        child = test::start_child("recovery-restore", {session, "new-no"}, session + "/output2");
        ASSERT_EQ(test::wait_child(child, 120), 0) << read_file(session + "/output2");
        // Two empty texts would also be equal, so the comparison below proves something only if
        // this one holds text.
        EXPECT_FALSE(read_file(session + "/shown-12").empty());
        EXPECT_EQ(read_file(session + "/restored"), read_file(session + "/shown-12"));
        EXPECT_EQ(count_recovery_files(), 0u);
    }
}

// A file changed since the changes began restores them as a new document, and
// Discard drops them: neither the file nor the next start sees them again.
TEST(RecoveryInHost, ChangesOfAFileChangedMeanwhileComeBackAsANewDocument)
{
    test::write_file(fixture_path(), test::kRecoveryFixture);
    std::string session = run_folder("changed");
    pid_t child = test::start_child("recovery-session", {session, "3", "6", "hold"},
        session + "/output");
    ASSERT_TRUE(test::eventually([&] { return fs::exists(session + "/held"); },
        std::chrono::seconds(60)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    test::wait_child(child, 20);
    // Written after the session has ended and before the next start, so that the start finds a
    // file other than the one the changes began from.
    test::write_file(fixture_path(), "changed elsewhere\n");

    child = test::start_child("recovery-restore",
        {session, "new-no", "r", EditorDriver::kNewTitle}, session + "/output2");
    ASSERT_EQ(test::wait_child(child, 120), 0) << read_file(session + "/output2");
    EXPECT_EQ(read_file(session + "/restored"), read_file(session + "/shown-6"));
    EXPECT_EQ(read_file(fixture_path()), "changed elsewhere\n");
    EXPECT_EQ(count_recovery_files(), 0u);

    // This session starts from the file as changed above, and nothing touches the file between its
    // kill and the restart.
    std::string discarded = run_folder("discarded");
    child = test::start_child("recovery-session", {discarded, "4", "6", "hold"},
        discarded + "/output");
    ASSERT_TRUE(test::eventually([&] { return fs::exists(discarded + "/held"); },
        std::chrono::seconds(60)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    test::wait_child(child, 20);
    child = test::start_child("recovery-restore",
        {discarded, "-", "d", EditorDriver::kNewTitle}, discarded + "/output2");
    ASSERT_EQ(test::wait_child(child, 120), 0) << read_file(discarded + "/output2");
    EXPECT_EQ(read_file(discarded + "/restored"), "");
    EXPECT_EQ(count_recovery_files(), 0u);
}

// An editor killed while it made a recovery file leaves its hidden temporary;
// the next start removes it, but nothing another editor holds, nothing that is
// not a regular file of this user and nothing of another name.
TEST(RecoveryInHost, TheStartRemovesTheHalfMadeRecoveryFilesOfEditorsThatEnded)
{
    const std::string folder = TRecoveryFolder::DefaultPath();
    const std::string left = test::write_file(folder + "/.4242-1700000000-0", "half");
    const std::string held = test::write_file(folder + "/.4243-1700000000-1", "being made");
    const std::string target = test::write_file(test::temp_root() + "/target", "mine");
    const std::vector<std::string> kept = {
        held,
        test::write_file(folder + "/.notes", "other name"),
        test::write_file(folder + "/4244-1700000000-2", "no dot"),
        test::write_file(folder + "/.4244-1700000000-x", "no count"),
        folder + "/.4245-1700000000-3",
        folder + "/.4246-1700000000-4",
        folder + "/.4247-1700000000-5",
    };
    // These three have names of the same form as the one to be removed, so only their kind can
    // save them. They are reached by their place in the list, which must keep its order.
    fs::create_symlink(target, kept[4]);
    ASSERT_EQ(mkfifo(kept[5].c_str(), 0600), 0);
    fs::create_directory(kept[6]);
    std::string others;
    // Only root can give a file to another user; for others this case is left out and the path
    // stays empty.
    if (getuid() == 0) {
        others = test::write_file(folder + "/.4248-1700000000-6", "another user's");
        ASSERT_EQ(chown(others.c_str(), 4242, 4242), 0);
    }
    // Held as an editor holds the file it is making.
    int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // The lock belongs to this opening of the file, not to the process, so the host below is
    // refused it although it runs in the same process. It must last until the checks are done.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    // Started only now, since everything the start is to sort out must already lie in the folder.
    RunningHost host({{}, {test::editor_addon()}, false});
    EditorDriver editor;
    EXPECT_TRUE(test::eventually([&] { return !fs::exists(left); }, std::chrono::seconds(20)));
    // The removal seen above may come before the start has looked at the other entries; checking
    // them earlier could pass too soon.
    ASSERT_EQ(kit::harness::wait_for_idle(), B_OK);
    // Looks at the link itself rather than at the file it points to, which is checked separately
    // below.
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    if (!others.empty()) {
        EXPECT_TRUE(fs::exists(others));
    }
    EXPECT_EQ(read_file(target), "mine");
    EXPECT_EQ(read_file(held), "being made");
    close(holder);
}
