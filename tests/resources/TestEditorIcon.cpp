#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/TempHome.h"

extern char** environ;

namespace {

std::string bytes_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the program found on PATH with the arguments, without a shell; its exit
// code, or -1.
int run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// The icon packed into the add-on is the one its generator draws, so a change
// to the drawing cannot be forgotten in the checked-in file.
TEST(EditorIcon, TheCheckedInIconIsWhatTheGeneratorDraws)
{
    std::string drawn = test::temp_root() + "/drawn.icon";
    ASSERT_EQ(run({"python3", SOURCE_DIR "/resources/make_icon.py", drawn}), 0);
    std::string icon = bytes_of(SOURCE_DIR "/resources/VorlaneE.icon");
    EXPECT_EQ(icon.size(), 32u * 32u);
    EXPECT_TRUE(bytes_of(drawn) == icon) << "run resources/make_icon.py and commit the icon";
}
