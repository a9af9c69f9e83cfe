/*
 * Gives a test process its own folder tree and points the environment at it, then keeps the folder
 * and the program's path for the free functions. Both strings stay empty until a TempHome is
 * built, so a "--child" run, which returns from main before that, has only the inherited
 * environment.
 */
#include "common/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace test {

namespace {
std::string sRoot;
std::string sSelf;
}

TempHome::TempHome()
{
    std::string pattern = std::filesystem::temp_directory_path() / "kit-test-XXXXXX";
    // mkdtemp replaces the X's in pattern itself, so afterwards pattern is the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    fRoot = pattern;
    std::filesystem::create_directories(fRoot + "/home");
    std::filesystem::create_directories(fRoot + "/config");
    std::filesystem::create_directories(fRoot + "/runtime");
    std::filesystem::create_directories(fRoot + "/cache");
    std::filesystem::permissions(fRoot + "/runtime", std::filesystem::perms::owner_all);
    setenv("HOME", (fRoot + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fRoot + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (fRoot + "/runtime").c_str(), 1);
    setenv("XDG_CACHE_HOME", (fRoot + "/cache").c_str(), 1);
    sRoot = fRoot;

    std::error_code error;
    // With the error argument a failed read throws nothing and leaves an empty path.
    sSelf = std::filesystem::read_symlink("/proc/self/exe", error).string();
}

TempHome::~TempHome()
{
    std::error_code ignored;
    std::filesystem::remove_all(fRoot, ignored);
}

const std::string& temp_root()
{
    return sRoot;
}

const std::string& self_path()
{
    return sSelf;
}

} // namespace test
