/*
 * Gives the preference tests a ready-made manager and plain access to the files in which its items
 * are stored.
 */
#include "IAPFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace iaptest {

std::unique_ptr<tovali::TInterAppPrefs> make_prefs(const char* signature)
{
    auto prefs = std::make_unique<tovali::TInterAppPrefs>();
    prefs->SetAppSignatureRef(signature);
    tovali::add_common_items(prefs.get());
    return prefs;
}

std::string item_file(const std::string& name)
{
    // XDG_CONFIG_HOME must be set before this is called, since a string cannot be built from a
    // null pointer.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/TOVALI/Shared/" + name + ".arc";
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_file(const std::string& path, const std::string& bytes)
{
    // A test may write an item before any manager has created the folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace iaptest
