/*
 * Builds the search paths for data and add-ons from the running program's location and the
 * environment. program_folder is the root of it: beside_program resolves relative folders against
 * it, and data_folders and installed_addon_folder build on that. An empty string means "not found"
 * throughout, and callers test for it before using a path.
 */
#include "host/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>

namespace program_folders {

namespace fs = std::filesystem;

namespace {

// From "/opt/player/bin", "../share/orbeat" becomes "/opt/player/share/orbeat". This works on the
// text alone, so the folder need not exist.
std::string beside_program(const char* relative)
{
    std::string folder = program_folder();
    if (folder.empty())
        return "";
    return (fs::path(folder) / relative).lexically_normal().string();
}

} // namespace

std::string program_folder()
{
    std::error_code error;
    // The link names the program file itself, whatever the working directory or the name it was
    // started by.
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::vector<std::string> data_folders()
{
    std::vector<std::string> folders;
    std::string installed = beside_program("../share/orbeat");
    if (!installed.empty())
        folders.push_back(installed);
    const char* list = getenv("XDG_DATA_DIRS");
    std::vector<std::string> system = split_folder_list(
        list != nullptr && list[0] != '\0' ? list : "/usr/local/share/:/usr/share/");
    // Looking at folder[0] is valid because split_folder_list leaves out empty names.
    for (const std::string& folder : system) {
        // The desktop base-folder rules take absolute folders only; a relative one is ignored.
        if (folder[0] == '/')
            folders.push_back((fs::path(folder) / "orbeat").lexically_normal().string());
    }
    return folders;
}

std::string find_data_file(const std::string& name)
{
    std::error_code error;
    for (const std::string& folder : data_folders()) {
        fs::path file = fs::path(folder) / name;
        if (fs::is_regular_file(file, error))
            return file.string();
    }
    return "";
}

std::string installed_addon_folder()
{
    return beside_program("../lib/orbeat/add-ons");
}

std::vector<std::string> split_folder_list(const std::string& list)
{
    std::vector<std::string> folders;
    size_t start = 0;
    // The <= lets the last piece through, even an empty one, which is then dropped: "/a::/b:"
    // gives "/a" and "/b". Since start moves past each separator, the loop ends.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

} // namespace program_folders
