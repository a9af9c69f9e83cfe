#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <iterator>

#include "common/ChildProcess.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

namespace fs = std::filesystem;

namespace {

// A player whose thread an unanswered alert holds at its end: the editor add-on
// given, copied where it finds no language file, warns about it as it is loaded.
test::ChildRegistration sHeldPlayer("held-player", [](int argc, char** argv) {
    if (argc != 1)
        return 2;
    test::RunningHost host({{}, {argv[0]}, false, true, std::chrono::seconds(1)});
    return kit::harness::find_alert() != nullptr ? 0 : 2;
});

} // namespace

TEST(RunningHost, APlayerHeldAtItsEndFailsTheTestInsteadOfHangingIt)
{
    fs::path folder = test::temp_root() + "/held";
    fs::create_directories(folder);
    fs::copy_file(test::editor_addon(), folder / "gen_VorlaneE.so");
    std::string output = test::temp_root() + "/held.out";
    pid_t child = test::start_child("held-player", {(folder / "gen_VorlaneE.so").string()}, output);
    ASSERT_GT(child, 0);
    EXPECT_EQ(test::wait_child(child, 60), EXIT_FAILURE);
    std::ifstream in(output);
    std::string printed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(printed.find("The player's thread did not end within 1 s of its quit request. "
                           "An alert holds it: \"* Vorlane Editor *"),
        std::string::npos)
        << printed;
}
