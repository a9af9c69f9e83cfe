/*
 * Helps the editor tests with menus and with the files an editor finds when it starts: its add-on
 * folder, its exit state and texts changed in place.
 */
#include "EditorWindowSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <interface/Menu.h>
#include <interface/MenuItem.h>
#include <regex>
#include <sstream>
#include <storage/Entry.h>

#include "common/TempHome.h"
#include "core/ExitState.h"
#include "host/RunningHost.h"

namespace fs = std::filesystem;

namespace test {

std::string marked_in(BMenu* menu)
{
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        // An item with a sub-menu is searched, not reported itself; the first marked item in menu
        // order wins.
        if (item->Submenu() != nullptr) {
            std::string inner = marked_in(item->Submenu());
            if (!inner.empty())
                return inner;
        } else if (item->IsMarked()) {
            return item->Label();
        }
    }
    return "";
}

void as_after_a_first_run()
{
    std::string folder = temp_root() + "/config/TOVALI/VorlaneE";
    std::filesystem::create_directories(folder);
    // The state keeps its default values.
    TExitState state;
    EXPECT_TRUE(state.Save(BEntry((folder + "/VorlaneE_ExitStates.arc").c_str())));
}

std::string private_editor()
{
    fs::path built = fs::path(editor_addon()).parent_path();
    fs::path folder = temp_root() + "/addon";
    fs::create_directories(folder / "Language");
    fs::copy_file(editor_addon(), folder / "gen_VorlaneE.so", fs::copy_options::overwrite_existing);
    fs::copy_file(built / "Language/English.llt", folder / "Language/English.llt",
        fs::copy_options::overwrite_existing);
    return (folder / "gen_VorlaneE.so").string();
}

void replace_in_file(const std::string& path, const std::string& pattern, const std::string& with)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // The text is already in memory here, since opening the file truncates it. pattern is a
    // regular expression, and $1 or $& in with stand for what it matched.
    std::ofstream(path, std::ios::trunc) << std::regex_replace(text.str(), std::regex(pattern), with);
}

} // namespace test
