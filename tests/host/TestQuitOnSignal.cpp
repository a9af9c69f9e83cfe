#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <spawn.h>
#include <sstream>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/QuitSignals.h"
#include "host/RunningHost.h"
#include "player/OrbeatProtocol.h"

extern char** environ;

namespace fs = std::filesystem;
namespace harness = kit::harness;

namespace {

constexpr const char* kWaiting = "waiting for the user";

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
    sigaddset(&usual, SIGHUP);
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

fs::path exit_state_file()
{
    return test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc";
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The player with the editor, whose new document has typed text; the editor
// then waits for the user, in an alert ("alert": the save question of its
// window's close) or in an open menu ("menu"). The player's signals are taken
// as the program takes them; the child says when it waits, and ends with 0
// once the player has quit.
const test::ChildRegistration sWaitingPlayer("waiting-player", [](int argc, char** argv) {
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        signal(number, SIG_DFL);
    test::RunningHost host({{}, {test::editor_addon()}, false});
    QuitSignals signals{BMessenger(host.App())};
    BWindow* editor = harness::find_window("New Lyrics - Vorlane Editor", 10000000);
    if (editor == nullptr)
        return 2;
    harness::wait_for_idle();
    harness::press_key(editor, 'e', B_COMMAND_KEY);
    harness::wait_for_idle();
    harness::type_text(editor, "typed");
    harness::wait_for_idle();
    if (argc > 0 && std::strcmp(argv[0], "menu") == 0) {
        harness::click(editor, BPoint(12, 8));
        if (!test::eventually([&] { return harness::open_menu_window(editor) != nullptr; }))
            return 3;
    } else {
        harness::press_key(editor, 'w', B_COMMAND_KEY);
        if (harness::find_alert() == nullptr)
            return 3;
    }
    std::printf("%s\n", kWaiting);
    std::fflush(stdout);
    return host.Ends(std::chrono::seconds(60)) ? 0 : 1;
});

} // namespace

// Nothing is asked: what waited for the user is answered as its Escape would
// answer it, and the player ends as it does when quit, the editor's state kept.
TEST(QuitOnSignal, ASignalEndsThePlayerWhileTheEditorWaitsForTheUser)
{
    struct Case {
        int number;
        const char* waitingIn;
    };
    for (Case c : {Case{SIGTERM, "alert"}, Case{SIGINT, "alert"}, Case{SIGHUP, "alert"},
             Case{SIGTERM, "menu"}}) {
        SCOPED_TRACE(std::string(strsignal(c.number)) + ", " + c.waitingIn);
        fs::remove_all(test::temp_root() + "/config/TOVALI");
        std::string output = test::temp_root() + "/child.out";
        pid_t player = test::start_child("waiting-player", {c.waitingIn}, output);
        ASSERT_GT(player, 0);
        ASSERT_TRUE(test::eventually(
            [&] { return file_text(output).find(kWaiting) != std::string::npos; },
            std::chrono::seconds(30)))
            << file_text(output);
        ASSERT_EQ(kill(player, c.number), 0);
        EXPECT_EQ(test::wait_child(player, 60), 0) << file_text(output);
        EXPECT_TRUE(fs::exists(exit_state_file()));
    }
}

TEST(QuitOnSignal, InterruptTerminateAndHangUpQuitThePlayerThroughItsQuitPath)
{
    const fs::path exitState = exit_state_file();
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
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
