/*
 * Runs the real player program and checks its command line, the handing over of songs between two
 * starts, and its choice of a private runtime folder. Settings reach the children through
 * environment variables set in this process, which they inherit. Exit codes and printed text come
 * from StartedProgram, while the state of a running player is asked for by message. A test
 * therefore waits until a player answers before it relies on it.
 */
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <filesystem>
#include <support/List.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/StartedProgram.h"
#include "host/RunningHost.h"
#include "player/OrbeatProtocol.h"

namespace fs = std::filesystem;

namespace {

// A player without add-ons, so that it starts fast.
void no_addons()
{
    // Points the add-on path at an empty folder. The variable stays set in this process, so
    // players started later in the test get it as well.
    std::string empty = test::temp_root() + "/no-add-ons";
    fs::create_directories(empty);
    setenv("ORBEAT_ADDON_PATH", empty.c_str(), 1);
}

} // namespace

TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerWithoutStartingAPlayer)
{
    // An empty output list means that standard output must stay empty, just as an empty error does
    // for standard error.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> output;  // each found on standard output
        std::string error;                // found on standard error; "" for none at all
    };
    const Case cases[] = {
        {{"--help"}, 0,
            {"usage: orbeat", "--new-instance", "--version", "ORBEAT_AUDIO", "ORBEAT_ADDON_PATH",
                "KIT_DISPLAY", "KIT_X11_SHARED_MEMORY"},
            ""},
        {{"song.wav", "-h"}, 0, {"usage: orbeat"}, ""},
        {{"--version"}, 0, {"orbeat 1."}, ""},
        {{"-x"}, 2, {}, "unknown option -x"},
        {{"song.wav", "--versions"}, 2, {}, "unknown option --versions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        test::StartedProgram player(TEST_ORBEAT_PROGRAM, c.args);
        // Waits before reading the streams, because the files are complete only once the program
        // has ended.
        EXPECT_EQ(player.Wait(), c.exitCode);
        for (const std::string& text : c.output)
            EXPECT_NE(player.Output().find(text), std::string::npos) << player.Output();
        if (c.output.empty())
            EXPECT_EQ(player.Output(), "");
        if (c.error.empty())
            EXPECT_EQ(player.Errors(), "");
        else
            EXPECT_NE(player.Errors().find(c.error), std::string::npos) << player.Errors();
    }
}

TEST(CommandLine, ASecondStartHandsItsSongsToTheRunningPlayerAndEnds)
{
    no_addons();
    std::string song = test::RunningHost::SongAt(test::temp_root() + "/songs/first.wav");
    test::StartedProgram first(TEST_ORBEAT_PROGRAM, {song});
    // The second start below can hand over its songs only if the first player is already
    // answering.
    ASSERT_TRUE(test::player_answers()) << first.Errors();
    ASSERT_EQ(test::player_song_count(), 1);

    std::string second = test::RunningHost::SongAt(test::temp_root() + "/songs/second.wav");
    // One of the two files does not exist. It is named on standard error but does not change the
    // exit code, and only the other is added, so the count goes from 1 to 2.
    test::StartedProgram handing(TEST_ORBEAT_PROGRAM, {second, test::temp_root() + "/missing.wav"});
    EXPECT_EQ(handing.Wait(), 0);
    EXPECT_NE(handing.Errors().find("missing.wav does not exist"), std::string::npos)
        << handing.Errors();
    // Polled, because the count comes from another process than the one whose end was just
    // awaited.
    EXPECT_TRUE(test::eventually([] { return test::player_song_count() == 2; }));
    // With nothing to hand over it only brings the running player forward.
    test::StartedProgram nothing(TEST_ORBEAT_PROGRAM, {});
    EXPECT_EQ(nothing.Wait(), 0);

    // With this option the program stays as a second player instead of handing its song over. Two
    // teams then share one signature, so the hello below is addressed by team id.
    test::StartedProgram another(TEST_ORBEAT_PROGRAM, {"--new-instance", second});
    BList teams;
    ASSERT_TRUE(test::eventually([&] {
        // GetAppList appends to the list, so without emptying it each retry would count the same
        // teams again.
        teams.MakeEmpty();
        be_roster->GetAppList(kOrbeatSignature, &teams);
        return teams.CountItems() == 2;
    }, std::chrono::seconds(30))) << another.Errors();
    // It answers once its loop runs, and only then quits on Ctrl+C as it should.
    BMessenger anotherPlayer(kOrbeatSignature, team_id(another.Pid()));
    BMessage hello(kOrbeatHello), reply;
    EXPECT_EQ(anotherPlayer.SendMessage(&hello, &reply, 10000000, 10000000), B_OK);
    EXPECT_EQ(another.Quit(), 0);
    EXPECT_EQ(first.Quit(), 0);
}

TEST(CommandLine, AForeignSharedRuntimeFolderIsRefusedAndAPrivateOneUsed)
{
    no_addons();
    const std::string temporary = test::temp_root() + "/tmp";
    // Both candidates carry the user's id: for user 1000 they are tmp/kit-1000, which is spoilt in
    // each round, and cache/kit-1000, which the player should use instead.
    const std::string shared = temporary + "/kit-" + std::to_string(geteuid());
    const std::string cache = test::temp_root() + "/cache";
    const std::string own = cache + "/kit-" + std::to_string(geteuid());
    struct Case {
        const char* what;
        void (*make)(const std::string& folder);
        bool needsRoot;
    };
    // Each function makes the shared folder unacceptable in one way. The first calls chmod after
    // mkdir because the umask would otherwise take away the write permission for others. Giving a
    // folder to another user works only as root, hence needsRoot.
    const Case cases[] = {
        {"open to others", [](const std::string& f) { mkdir(f.c_str(), 0777); chmod(f.c_str(), 0777); },
            false},
        {"a link", [](const std::string& f) { symlink("/", f.c_str()); }, false},
        {"another user's", [](const std::string& f) { mkdir(f.c_str(), 0700); (void)chown(f.c_str(), 65534, 65534); },
            true},
    };
    // With this variable gone and the next two redirected, the player looks for its folder only
    // inside the test's temporary home.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] a folder of another user needs root to make\n";
            continue;
        }
        // Clears what the round before left at the shared path. A link is removed as a link,
        // without being followed, so the target "/" is not touched.
        fs::remove_all(temporary);
        fs::create_directories(temporary);
        c.make(shared);
        test::StartedProgram player(TEST_ORBEAT_PROGRAM, {});
        // This test process takes the same private folder, so it finds the player there.
        ASSERT_TRUE(test::player_answers()) << player.Errors();
        // The refused folder must be named on standard error, so that the user learns why another
        // one is in use.
        EXPECT_NE(player.Errors().find(shared), std::string::npos) << player.Errors();
        struct stat info;
        // lstat does not follow links, so a link in place of the private folder would fail the
        // directory check.
        ASSERT_EQ(lstat(own.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        // The player must be gone before the next round, or player_answers() could be satisfied by
        // this one.
        EXPECT_EQ(player.Quit(), 0);
    }
}
