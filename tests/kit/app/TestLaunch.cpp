/*
 * Tests how the roster starts programs and finds their files. A small shell script stands in for
 * the program started and writes down the arguments it received. Recorded() waits for that file,
 * since the script runs in a process of its own. Most tests register the script or put it on the
 * search path, launch it, and compare the arguments word for word.
 */
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Roster.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <storage/Entry.h>
#include <storage/Path.h>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/Launcher.h"
#include "common/TempHome.h"

using apptest::eventually;

namespace {

namespace fs = std::filesystem;

// A program that writes its argument count and arguments, one per line, to the
// file named by $KIT_TEST_RECORD.
fs::path write_recorder(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    // The script writes to a temporary name and renames it at the end, so a record that exists is
    // complete. The first line is the argument count, which tells one argument with spaces from
    // several.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$KIT_TEST_RECORD.tmp\"\n"
                           "mv \"$KIT_TEST_RECORD.tmp\" \"$KIT_TEST_RECORD\"\n";
    chmod(path.c_str(), 0755);
    return path;
}

class Launch : public testing::Test {
protected:
    void SetUp() override
    {
        fRecord = fs::path(test::temp_root()) / "record";
        setenv("KIT_TEST_RECORD", fRecord.c_str(), 1);
    }

    // Returns an empty list if no record appears in time. The file stays, so a test that launches
    // twice must remove it in between.
    std::vector<std::string> Recorded()
    {
        if (!eventually([this] { return fs::exists(fRecord); }))
            return {};
        std::ifstream in(fRecord);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path fRecord;
};

} // namespace

TEST_F(Launch, WebAddressesAndDocumentsGoToTheOpenerOnPathAsOneArgument)
{
    fs::path bin = fs::path(test::temp_root()) / "bin";
    write_recorder(bin / "xdg-open");
    // The test's folder comes first so that its xdg-open is found before a real one. The old path
    // stays because the script needs mv.
    std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);

    // The spaces, semicolon and tilde would split or change the name if a shell read it. As one
    // plain argument it is recorded as "1" and the whole path.
    fs::path document = fs::path(test::temp_root()) / "help page; rm -rf ~.htm";
    std::ofstream(document) << "<html></html>";
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(document.c_str(), &ref), B_OK);
    ASSERT_EQ(be_roster->Launch(&ref), B_OK);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", document.string()}));
    // Without this, the next Recorded() would return the first launch's lines at once.
    fs::remove(fRecord);

    const char* url = "https://example.com/a b?x=1&y=$(touch pwned);z";
    const char* args[] = {url};
    team_id team = -1;
    ASSERT_EQ(be_roster->Launch("text/html", 1, args, &team), B_OK);
    EXPECT_GT(team, 0);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", url}));
    // A shell would have run the touch inside the address and left this file in the current
    // folder.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(Launch, ApplicationsStartThroughTheirRegisteredProgramOnly)
{
    const char* signature = "application/x-vnd.kit-test-launchee";
    EXPECT_EQ(be_roster->Launch(signature), B_LAUNCH_FAILED_APP_NOT_FOUND);

    fs::path program = write_recorder(fs::path(test::temp_root()) / "programs" / "launchee");
    // A relative program path is refused, as its meaning would depend on the current folder.
    EXPECT_EQ(kit::register_launcher(signature, "relative/launchee"), B_BAD_VALUE);
    ASSERT_EQ(kit::register_launcher(signature, program.c_str()), B_OK);
    // The strings become the program's arguments in the order they were added. "two words" stays
    // one argument, so the count is 2.
    BMessage argv(B_ARGV_RECEIVED);
    argv.AddString("argv", "--open");
    argv.AddString("argv", "two words");
    team_id team = -1;
    ASSERT_EQ(be_roster->Launch(signature, &argv, &team), B_OK);
    EXPECT_GT(team, 0);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"2", "--open", "two words"}));
}

TEST_F(Launch, HandWrittenLauncherFilesCannotRedirectTheLaunch)
{
    fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "kit" / "launchers";
    fs::create_directories(folder);
    // One file names a program by a relative path, the other lacks the program line. Both
    // signatures must count as not registered.
    std::ofstream(folder / "evil") << "application/x-vnd.kit-test-evil\n../../bin/sh\n";
    std::ofstream(folder / "broken") << "application/x-vnd.kit-test-broken";
    EXPECT_EQ(be_roster->Launch("application/x-vnd.kit-test-evil"), B_LAUNCH_FAILED_APP_NOT_FOUND);
    EXPECT_EQ(be_roster->Launch("application/x-vnd.kit-test-broken"), B_LAUNCH_FAILED_APP_NOT_FOUND);
}

TEST_F(Launch, RunningApplicationAnswersAlreadyRunning)
{
    BApplication app("application/x-vnd.kit-test-running");
    team_id team = -1;
    // The call reports an error, yet still fills in the team of the application that is running,
    // here this process.
    EXPECT_EQ(be_roster->Launch("application/x-vnd.kit-test-running", nullptr, &team), B_ALREADY_RUNNING);
    EXPECT_EQ(team, getpid());
}

TEST_F(Launch, TheRosterNamesTheProgramFileOfAnApplication)
{
    const fs::path self = fs::canonical("/proc/self/exe");
    BApplication app("application/x-vnd.kit-test-running");
    app_info info;
    ASSERT_EQ(be_roster->GetAppInfo("application/x-vnd.kit-test-running", &info), B_OK);
    EXPECT_EQ(BPath(&info.ref), self.c_str());

    entry_ref program;
    ASSERT_EQ(be_roster->FindApp("application/x-vnd.kit-test-running", &program), B_OK);
    EXPECT_EQ(BPath(&program), self.c_str());

    const char* signature = "application/x-vnd.kit-test-launchee";
    EXPECT_EQ(be_roster->FindApp(signature, &program), B_LAUNCH_FAILED_APP_NOT_FOUND);
    // A failed search leaves the caller's entry as it was, so it still names the test program.
    EXPECT_EQ(BPath(&program), self.c_str());
    fs::path launchee = write_recorder(fs::path(test::temp_root()) / "programs" / "launchee");
    ASSERT_EQ(kit::register_launcher(signature, launchee.c_str()), B_OK);
    ASSERT_EQ(be_roster->FindApp(signature, &program), B_OK);
    EXPECT_EQ(BPath(&program), fs::canonical(launchee).c_str());
    // The cast picks the overload that takes a signature, since a bare nullptr would fit an
    // entry_ref pointer as well.
    EXPECT_EQ(be_roster->FindApp(static_cast<const char*>(nullptr), &program), B_BAD_VALUE);
}
