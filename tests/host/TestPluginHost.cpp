/*
 * Loads small test add-ons into a PluginHost and checks which calls they receive, in which order,
 * and how bad files are passed over. The counting add-on writes a line per call to a log named by
 * an environment variable, which the fixture sets before a test loads anything. Tests compare the
 * whole log, so an extra or repeated call fails as surely as a missing one. The last test checks
 * only the list of folders to search.
 */
#include <fstream>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "common/TempHome.h"
#include "host/PluginHost.h"

namespace {

class PluginHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fLog = test::temp_root() + "/calls.log";
        setenv("ORBEAT_TEST_LOG", fLog.c_str(), 1);
    }

    std::string Calls() const
    {
        std::ifstream in(fLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string fLog;
};

} // namespace

TEST_F(PluginHostTest, CallsFactoryInitThenCleanupDeleteAndUnloadInOrder)
{
    {
        // The inner scope destroys the host before the log is read, so a second cleanup by its
        // destructor would show up.
        PluginHost host;
        ASSERT_TRUE(host.Load(TEST_COUNTING_ADDON));
        EXPECT_EQ(host.NameAt(0), "Counting");
        EXPECT_EQ(host.DescriptionAt(0), "Counting add-on");
        EXPECT_TRUE(host.About(0));
        EXPECT_TRUE(host.Prefs(0));
        // With one add-on loaded index 1 is out of range: the call returns false and must leave no
        // line in the log.
        EXPECT_FALSE(host.About(1));
        host.UnloadAll();
        EXPECT_EQ(host.Count(), 0);
    }
    EXPECT_EQ(Calls(), "NewPlugin\nInit\nAbout\nPrefs\nCleanup\ndelete\nunload\n");
}

TEST_F(PluginHostTest, UnloadsOneAddOnWithCleanupDeleteAndUnload)
{
    PluginHost host;
    ASSERT_TRUE(host.Load(TEST_COUNTING_ADDON));
    EXPECT_FALSE(host.Unload(1));
    EXPECT_TRUE(host.Unload(0));
    EXPECT_EQ(host.Count(), 0);
    // The list is empty now, so even index 0 is refused, and nothing is cleaned up twice.
    EXPECT_FALSE(host.Unload(0));
    EXPECT_EQ(Calls(), "NewPlugin\nInit\nCleanup\ndelete\nunload\n");
}

TEST_F(PluginHostTest, SkipsAddOnsThatFailAndRunsTheOthers)
{
    std::string folder = test::temp_root() + "/add-ons";
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::ofstream(folder + "/a_damaged.so") << "not an object file";
    // Links let the built add-ons appear in the test folder under names that the error messages
    // can be searched for.
    ASSERT_EQ(symlink(TEST_NOFACTORY_ADDON, (folder + "/b_nofactory.so").c_str()), 0);
    ASSERT_EQ(symlink(TEST_COUNTING_ADDON, (folder + "/c_counting.so").c_str()), 0);
    // Its plug-in and the texts it leaves to the host are freed (the leak check sees them).
    ASSERT_EQ(symlink(TEST_REFUSING_ADDON, (folder + "/d_refusing.so").c_str()), 0);
    std::ofstream(folder + "/readme.txt") << "not an add-on";

    testing::internal::CaptureStderr();
    PluginHost host;
    // Of the five files one loads. Three are named in the errors, and the text file is passed over
    // silently.
    EXPECT_EQ(host.LoadFolder(folder), 1);
    // Ends the capture before the checks, so their own output is not swallowed.
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("a_damaged.so"), std::string::npos) << errors;
    EXPECT_NE(errors.find("b_nofactory.so"), std::string::npos) << errors;
    EXPECT_NE(errors.find("d_refusing.so"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("readme"), std::string::npos) << errors;
    ASSERT_EQ(host.Count(), 1);
    EXPECT_EQ(host.NameAt(0), "Counting");
    // A folder that does not exist counts as one with no add-ons.
    EXPECT_EQ(host.LoadFolder(folder + "/missing"), 0);
}

TEST(PluginHostFolders, EnvironmentListWinsElseTheInstalledFolderThenUserData)
{
    setenv("ORBEAT_ADDON_PATH", "/one::/two", 1);
    // The empty piece between the two colons is dropped and does not become a folder.
    EXPECT_EQ(orbeat_addon_folders(), (std::vector<std::string>{"/one", "/two"}));
    unsetenv("ORBEAT_ADDON_PATH");
    setenv("XDG_DATA_HOME", "/data", 1);
    // Found from the running program's own place, as an installed player finds its own.
    std::string installed =
        (std::filesystem::path(test::self_path()).parent_path() / "../lib/orbeat/add-ons")
            .lexically_normal()
            .string();
    EXPECT_EQ(orbeat_addon_folders(), (std::vector<std::string>{installed, "/data/orbeat/add-ons"}));
}
