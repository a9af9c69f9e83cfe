/*
 * Installs the built program in two ways, with CMake's install step and as a Debian package, and
 * puts both results through the same checks. expect_installed compares a tree with the two lists
 * below, and expect_installed_player_runs starts the player from it and looks at which files the
 * process has mapped. A file added to or dropped from the installation must be changed in the
 * lists, which both tests use. The package is really installed only when the test runs as root.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/StartedProgram.h"

namespace fs = std::filesystem;

namespace {

// What the installation holds, relative to the prefix; a link is named with
// where it points.
const std::vector<std::string> kInstalledFiles = {
    "bin/orbeat",
    "lib/orbeat/libkit.so",
    "lib/orbeat/gen_VorlaneE/gen_VorlaneE.so",
    "lib/orbeat/gen_VorlaneD/gen_VorlaneD.so",
    "share/orbeat/gen_VorlaneE/Language/English.llt",
    "share/orbeat/gen_VorlaneE/VorlaneE.htm",
    "share/orbeat/gen_VorlaneD/Language/English.llt",
    "share/orbeat/demo/Orbeat Demo.wav",
    "share/orbeat/demo/Orbeat Demo.txt",
    "share/orbeat/demo/Orbeat Demo Sung.wav",
    "share/orbeat/demo/Orbeat Demo Sung.txt",
    "share/applications/orbeat.desktop",
    "share/man/man1/orbeat.1",
    "share/mime/packages/orbeat-lyrics.xml",
    "share/icons/hicolor/16x16/apps/orbeat.png",
    "share/icons/hicolor/48x48/apps/orbeat.png",
    "share/icons/hicolor/256x256/apps/orbeat.png",
    "share/icons/hicolor/16x16/apps/vorlane-editor.png",
    "share/icons/hicolor/256x256/apps/vorlane-editor.png",
};
// Each target is relative to the folder its link lies in, so the tree can be moved. From
// lib/orbeat/gen_VorlaneE, for example, three steps up lead to the prefix and then down into
// share.
const std::vector<std::pair<std::string, std::string>> kInstalledLinks = {
    {"lib/orbeat/add-ons/gen_VorlaneE.so", "../gen_VorlaneE/gen_VorlaneE.so"},
    {"lib/orbeat/add-ons/gen_VorlaneD.so", "../gen_VorlaneD/gen_VorlaneD.so"},
    {"lib/orbeat/gen_VorlaneE/Language", "../../../share/orbeat/gen_VorlaneE/Language"},
    {"lib/orbeat/gen_VorlaneE/VorlaneE.htm", "../../../share/orbeat/gen_VorlaneE/VorlaneE.htm"},
    {"lib/orbeat/gen_VorlaneD/Language", "../../../share/orbeat/gen_VorlaneD/Language"},
};

// Waits up to 170 s for the program. The output holds all of stdout followed by all of stderr, not
// the order in which they were written.
int run(const std::string& program, const std::vector<std::string>& args, std::string* output = nullptr)
{
    test::StartedProgram started(program, args);
    int code = started.Wait(170);
    if (output != nullptr)
        *output = started.Output() + started.Errors();
    return code;
}

// Reads the whole file as bytes, so a path is also found in the middle of a binary.
bool contains(const fs::path& file, const std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str().find(text) != std::string::npos;
}

// The files and links of the tree at prefix, and that no file of it names the
// build or the source tree.
void expect_installed(const fs::path& prefix)
{
    for (const std::string& file : kInstalledFiles)
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    for (const auto& [link, target] : kInstalledLinks) {
        std::error_code error;
        // With the error code, a missing link gives an empty path and a failed check instead of an
        // exception. The next line follows the link, so one that dangles fails there.
        EXPECT_EQ(fs::read_symlink(prefix / link, error).string(), target) << link;
        EXPECT_TRUE(fs::exists(prefix / link)) << link;
    }
    // The sanitizers keep the source files' full names in the code they add; a
    // sanitized build is for tests and never goes to users.
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) {
        // is_regular_file follows links, so they are ruled out first; the files they lead to are
        // met under their own names.
        if (!TEST_SANITIZED && !entry.is_symlink() && entry.is_regular_file()) {
            EXPECT_FALSE(contains(entry.path(), TEST_BUILD_DIR)) << entry.path();
            EXPECT_FALSE(contains(entry.path(), TEST_SOURCE_DIR)) << entry.path();
        }
    }
    std::string said;
    EXPECT_EQ(run("/usr/bin/desktop-file-validate",
                  {(prefix / "share/applications/orbeat.desktop").string()}, &said),
        0)
        << said;
}

// The images of a running process whose files lie under folder.
std::vector<std::string> mapped_under(pid_t pid, const std::string& folder)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        // Mappings without a file, such as the heap, have no slash in their line. What follows the
        // first slash is the file's full name.
        size_t path = line.find('/');
        if (path == std::string::npos)
            continue;
        std::string file = line.substr(path);
        // A library has a line for each of its mapped segments but is listed once. The sorting
        // below makes the result independent of the order of loading.
        if (file.rfind(folder, 0) == 0 && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Starts the installed player headless on its demo song, with only what the
// installation holds: its library and both add-ons come from there and nothing
// from the build tree. It quits as it should.
void expect_installed_player_runs(const fs::path& prefix)
{
    // Otherwise a value left in the environment could send the player to add-ons outside the
    // installation.
    unsetenv("ORBEAT_ADDON_PATH");
    std::string said;
    EXPECT_EQ(run((prefix / "bin/orbeat").string(), {"--version"}, &said), 0) << said;
    test::StartedProgram player((prefix / "bin/orbeat").string(), {"--demo"});
    // A failed ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(test::player_answers()) << player.Errors();
    EXPECT_EQ(test::player_song_count(), 2);
    // The kernel reports names with links resolved, so the prefix must be resolved too before the
    // two are compared.
    std::string root = fs::canonical(prefix).string();
    EXPECT_EQ(mapped_under(player.Pid(), root),
        (std::vector<std::string>{root + "/bin/orbeat", root + "/lib/orbeat/gen_VorlaneD/gen_VorlaneD.so",
            root + "/lib/orbeat/gen_VorlaneE/gen_VorlaneE.so", root + "/lib/orbeat/libkit.so"}));
    EXPECT_EQ(mapped_under(player.Pid(), TEST_BUILD_DIR), std::vector<std::string>{});
    EXPECT_EQ(player.Quit(), 0) << player.Errors();
    EXPECT_EQ(player.Errors().find("cannot load"), std::string::npos) << player.Errors();
    // The editor saves this as it is unloaded, so the file shows that the add-on was ended in
    // order.
    EXPECT_TRUE(fs::exists(test::temp_root() + "/config/TOVALI/VorlaneE/VorlaneE_ExitStates.arc"));
}

} // namespace

TEST(Install, TheInstalledTreeHoldsEverythingAndRunsFromWhereItLies)
{
    fs::path destination = test::temp_root() + "/destination";
    // CMake puts DESTDIR in front of the prefix: the files land in destination/opt/orbeat while
    // the install itself is told /opt/orbeat. It is unset again so that programs started later do
    // not inherit it.
    setenv("DESTDIR", destination.c_str(), 1);
    std::string said;
    ASSERT_EQ(run(TEST_CMAKE, {"--install", TEST_BUILD_DIR, "--prefix", "/opt/orbeat"}, &said), 0)
        << said;
    unsetenv("DESTDIR");
    fs::path prefix = destination / "opt/orbeat";
    expect_installed(prefix);
    // Moved as a whole, it still finds all it needs.
    fs::path moved = test::temp_root() + "/moved";
    // The player now runs from a folder that the install step never heard of, so a prefix fixed at
    // build or install time would fail here.
    fs::rename(prefix, moved);
    expect_installed_player_runs(moved);
}

TEST(Install, TheDebianPackageInstallsRunsAndRemovesCleanly)
{
    fs::path packages = test::temp_root() + "/packages";
    std::string said;
    ASSERT_EQ(run(TEST_CPACK, {"-G", "DEB", "-B", packages.string(), "--config",
                                  std::string(TEST_BUILD_DIR) + "/CPackConfig.cmake"},
                  &said),
        0)
        << said;
    fs::path package;
    for (const auto& entry : fs::directory_iterator(packages)) {
        if (entry.path().extension() == ".deb")
            package = entry.path();
    }
    ASSERT_FALSE(package.empty()) << said;
    std::string listing;
    ASSERT_EQ(run("/usr/bin/dpkg-deb", {"--contents", package.string()}, &listing), 0);
    // The newline demands that the name ends there, so a compressed orbeat.1.gz would not pass for
    // orbeat.1. Links are followed by an arrow and their target instead.
    for (const std::string& file : kInstalledFiles)
        EXPECT_NE(listing.find("./usr/" + file + "\n"), std::string::npos) << file;
    for (const auto& [link, target] : kInstalledLinks)
        EXPECT_NE(listing.find("./usr/" + link + " -> " + target), std::string::npos) << link;
    EXPECT_EQ(listing.find("/tests/"), std::string::npos);

    // The skip returns from the test, so what follows runs as root.
    if (geteuid() != 0)
        GTEST_SKIP() << "installing the package with dpkg needs root; its contents were checked";
    // Into a root of its own, with a database of its own that knows the machine's
    // packages, so that dependencies are checked and the machine is left alone.
    fs::path root = test::temp_root() + "/root";
    fs::path database = test::temp_root() + "/dpkg";
    fs::create_directories(root);
    for (const char* folder : {"info", "updates", "triggers"})
        fs::create_directories(database / folder);
    // A copy, so dpkg records the new package here and the machine's own database stays as it was.
    fs::copy_file("/var/lib/dpkg/status", database / "status");
    std::ofstream(database / "available");
    // Both dpkg runs need these same options: the removal finds the package only in the database
    // that the installation wrote. The package's scripts run without a chroot, as the new root
    // holds no shell or tools.
    const std::vector<std::string> where = {"--instdir=" + root.string(),
        "--admindir=" + database.string(), "--force-script-chrootless", "--force-not-root"};
    std::vector<std::string> install = where;
    install.insert(install.end(), {"--install", package.string()});
    ASSERT_EQ(run("/usr/bin/dpkg", install, &said), 0) << said;
    expect_installed(root / "usr");
    expect_installed_player_runs(root / "usr");

    std::vector<std::string> remove = where;
    remove.insert(remove.end(), {"--purge", "orbeat"});
    ASSERT_EQ(run("/usr/bin/dpkg", remove, &said), 0) << said;
    std::vector<std::string> left;
    // Empty folders may stay behind; a file or a dangling link may not.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory())
            left.push_back(entry.path().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}
