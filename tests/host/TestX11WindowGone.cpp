#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <spawn.h>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"
#include "kit/interface/X11TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The player program on the test's X server, with the editor as its one add-on.
pid_t start_player()
{
    setenv("ORBEAT_ADDON_PATH", fs::path(test::editor_addon()).parent_path().c_str(), 1);
    setenv("ORBEAT_AUDIO", "none", 1);
    unsetenv("KIT_DISPLAY");
    char program[] = TEST_ORBEAT_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// How the player's window goes without the player closing it.
enum class Gone { DestroyedByAnotherClient, ConnectionKilled };

} // namespace

class X11WindowGone : public ::testing::TestWithParam<Gone> {};

// A window that is gone is a window the user closed: the player ends as when
// its close box is clicked, and the editor saves its state as it is unloaded.
TEST_P(X11WindowGone, ThePlayerEndsAsWhenItsWindowIsClosed)
{
    test::SecondXClient client;
    ASSERT_TRUE(client.Connect(test::SecondXClient::KitDisplay::Later));
    Display* x = client.X();
    test::IgnoredWatcherErrors ignored(x);
    const fs::path exitState = test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc";
    fs::remove_all(test::temp_root() + "/config/TOVALI");

    pid_t player = start_player();
    ASSERT_GT(player, 0);
    ::Window window = 0;
    ASSERT_TRUE(test::eventually([&] {
        return (window = test::top_level_named(x, "Orbeat")) != 0
            && test::top_level_named(x, "New Lyrics - Vorlane Editor") != 0;
    }, std::chrono::seconds(30))) << "the player's window did not show";

    if (GetParam() == Gone::DestroyedByAnotherClient)
        XDestroyWindow(x, window);
    else
        XKillClient(x, window);
    XSync(x, False);
    EXPECT_EQ(test::wait_child(player, 60), 0);
    EXPECT_TRUE(fs::exists(exitState));
}

INSTANTIATE_TEST_SUITE_P(Ways, X11WindowGone,
    ::testing::Values(Gone::DestroyedByAnotherClient, Gone::ConnectionKilled),
    [](const ::testing::TestParamInfo<Gone>& info) {
        return info.param == Gone::DestroyedByAnotherClient ? std::string("Destroyed")
                                                            : std::string("Killed");
    });
