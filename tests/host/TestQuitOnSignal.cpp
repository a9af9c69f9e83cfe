#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"
#include "player/OrbeatProtocol.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The player program, started without a shell, with the editor as its one add-on.
pid_t start_player()
{
    setenv("ORBEAT_ADDON_PATH", fs::path(test::editor_addon()).parent_path().c_str(), 1);
    setenv("ORBEAT_AUDIO", "none", 1);
    char program[] = TEST_ORBEAT_PROGRAM;
    char* argv[] = {program, nullptr};
    // The signals start with their usual effect even when this test runs where
    // they are ignored.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGINT);
    sigaddset(&usual, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return spawned == 0 ? pid : -1;
}

// The player answers a hello only once its loop runs, after it loaded its add-ons.
bool player_answers()
{
    if (!test::eventually([] { return be_roster->IsRunning(kOrbeatSignature); },
            std::chrono::seconds(20)))
        return false;
    BMessenger player(kOrbeatSignature);
    BMessage hello(kOrbeatHello), reply;
    return player.SendMessage(&hello, &reply, 10000000, 10000000) == B_OK
        && reply.what == kOrbeatHello;
}

} // namespace

TEST(QuitOnSignal, InterruptAndTerminateQuitThePlayerThroughItsQuitPath)
{
    const fs::path exitState = test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc";
    for (int number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(number));
        fs::remove_all(test::temp_root() + "/config/TOVALI");
        pid_t player = start_player();
        ASSERT_GT(player, 0);
        ASSERT_TRUE(player_answers());
        ASSERT_EQ(kill(player, number), 0);
        // The player ends normally, as when its window is closed, and the editor
        // saved its state as it was unloaded.
        EXPECT_EQ(test::wait_child(player, 60), 0);
        EXPECT_TRUE(fs::exists(exitState));
    }
}
