#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <sys/stat.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/RunningHost.h"

namespace fs = std::filesystem;
namespace harness = kit::harness;

// On a machine without a browser the desktop's opener gives up at once; the user
// hears of it in an alert that names the help file, not on a terminal they may
// not have.
TEST(HelpWithoutOpener, TheAlertNamesTheHelpFile)
{
    const fs::path bin = test::temp_root() + "/bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n";
    chmod((bin / "xdg-open").c_str(), 0755);
    const std::string path = bin.string() + ":" + (getenv("PATH") != nullptr ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);

    test::RunningHost host({{}, {test::editor_addon()}, false});
    BWindow* editor = harness::find_window("New Lyrics - Vorlane Editor", 10000000);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(harness::choose_menu_item(editor, "H) Help/H) Help"), B_OK);
    BAlert* alert = harness::find_alert();
    ASSERT_NE(alert, nullptr);
    const std::string help =
        fs::canonical(fs::path(test::editor_addon())).parent_path().string() + "/VorlaneE.htm";
    EXPECT_NE(std::string(alert->Text()).find(help), std::string::npos) << alert->Text();
    ASSERT_EQ(harness::answer_alert(B_ENTER), B_OK);
    EXPECT_TRUE(test::eventually([] { return harness::find_alert(0) == nullptr; }));
}
