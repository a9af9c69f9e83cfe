/*
 * Checks the order of the folders searched for the player's data, and that a file is taken from
 * the first folder that really holds it.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "common/TempHome.h"
#include "host/ProgramFolders.h"

namespace fs = std::filesystem;

TEST(ProgramFolders, DataIsFoundBesideTheProgramThenInTheDataFolders)
{
    const std::string root = test::temp_root();
    // The dots are resolved as text: a program in /x/bin gives /x/share/orbeat.
    const std::string beside =
        (fs::path(test::self_path()).parent_path() / "../share/orbeat").lexically_normal().string();
    // Of the four pieces the relative and the empty one are dropped, and the trailing slash is not
    // doubled.
    setenv("XDG_DATA_DIRS", (root + "/first:relative/ignored::" + root + "/second/").c_str(), 1);
    EXPECT_EQ(program_folders::data_folders(),
        (std::vector<std::string>{beside, root + "/first/orbeat", root + "/second/orbeat"}));

    EXPECT_EQ(program_folders::find_data_file("demo/song.wav"), "");
    fs::create_directories(root + "/second/orbeat/demo");
    std::ofstream(root + "/second/orbeat/demo/song.wav") << "later";
    EXPECT_EQ(program_folders::find_data_file("demo/song.wav"), root + "/second/orbeat/demo/song.wav");
    fs::create_directories(root + "/first/orbeat/demo/song.wav");
    // A folder of that name is not the file.
    EXPECT_EQ(program_folders::find_data_file("demo/song.wav"), root + "/second/orbeat/demo/song.wav");

    // Without the variable the two standard system folders take its place, still after the one
    // beside the program.
    unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(program_folders::data_folders(),
        (std::vector<std::string>{beside, "/usr/local/share/orbeat", "/usr/share/orbeat"}));
}
