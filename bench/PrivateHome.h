#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Makes a fresh folder the home, settings, data, cache and runtime folder of this
// process, and the display the headless one, so that a benchmark never meets
// the user's settings, player or desktop. Returns the folder.
inline std::string use_private_home(const char* prefix)
{
    std::string root = std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX");
    std::vector<char> name(root.begin(), root.end());
    name.push_back('\0');
    root = mkdtemp(name.data());
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME",
             "XDG_CACHE_HOME"})
        setenv(variable, root.c_str(), 1);
    setenv("KIT_DISPLAY", "headless", 1);
    return root;
}

} // namespace bench
