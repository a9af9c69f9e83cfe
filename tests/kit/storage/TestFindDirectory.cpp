/*
 * Checks how find_directory picks the user's folders from XDG_CONFIG_HOME and HOME, setting the
 * variables before each lookup they affect.
 */
#include <storage/FindDirectory.h>

#include <cstdlib>

#include <storage/Entry.h>
#include <storage/Path.h>

#include "StorageFixture.h"

using FindDirectoryTest = StorageTest;

TEST_F(FindDirectoryTest, SettingsFollowXdgConfigHome)
{
    BPath path;
    setenv("XDG_CONFIG_HOME", At("config").c_str(), 1);
    ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
    EXPECT_EQ(path, At("config").c_str());
    // A lookup only names the folder; it is made when the third argument asks for it.
    EXPECT_FALSE(BEntry(path.Path()).Exists());
    ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
    EXPECT_TRUE(BEntry(path.Path()).IsDirectory());

    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", At("home").c_str(), 1);
    ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
    EXPECT_EQ(path, At("home/.config").c_str());
    // A relative value is ignored as if unset, so the result falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
    EXPECT_EQ(path, At("home/.config").c_str());
    ASSERT_EQ(find_directory(B_USER_DIRECTORY, &path), B_OK);
    EXPECT_EQ(path, At("home").c_str());
    EXPECT_EQ(find_directory(directory_which(1), &path), B_ENTRY_NOT_FOUND);
}
