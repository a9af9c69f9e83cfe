/*
 * Checks that opening a page succeeds silently when the opener runs, and that a missing help file
 * raises an alert naming its full path. The opening call blocks until its alert is answered, so
 * Opening runs it on a second thread while the test finds and answers the alert. Result joins that
 * thread and so comes after the answer, once per Opening.
 */
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <app/Application.h>
#include <harness/ControlHarness.h>
#include <interface/Alert.h>
#include <interface/InterfaceDefs.h>
#include <string>
#include <thread>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "framework/ui/ShowDocument.h"

using namespace kit::harness;

namespace {

// Opens on a thread of its own, as a window's thread would, since a failure
// waits for the user to answer its message.
class Opening {
public:
    template <typename Open>
    explicit Opening(Open open) : fThread([this, open] { fResult = open(); })
    {
    }
    ~Opening()
    {
        if (fThread.joinable())
            fThread.join();
    }
    status_t Result()
    {
        fThread.join();
        return fResult;
    }

private:
    // Declared before fThread, so it is initialized before the thread can write to it. The
    // starting 1 is not B_OK.
    std::atomic<status_t> fResult{1};
    std::thread fThread;
};

TEST(ShowDocument, AnOpenerThatIsAlreadyRunningCountsAsShown)
{
    BApplication browser("text/html");
    Opening opening([] { return tovali::show_url("https://example.com/", "Caption", "No page: "); });
    BAlert* alert = find_alert(500000);
    // An unexpected alert is still answered, or Result would wait forever.
    if (alert != nullptr)
        answer_alert(B_ENTER);
    EXPECT_EQ(alert, nullptr) << "a running browser is no failure";
    EXPECT_EQ(opening.Result(), B_OK);
}

TEST(ShowDocument, AMissingHelpFileIsReportedWithItsFullPath)
{
    const std::string folder = std::filesystem::path(test::self_path()).parent_path().string();
    // A full path is kept; a bare name is looked for beside the test program.
    const std::pair<std::string, std::string> cases[] = {
        {test::temp_root() + "/Missing.htm", test::temp_root() + "/Missing.htm"},
        {"Missing Help.htm", folder + "/Missing Help.htm"},
    };
    for (const auto& [file, path] : cases) {
        Opening opening([&] { return tovali::show_help(file, "Caption", "No help: "); });
        BAlert* alert = find_alert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(std::string(alert->Text()), "Caption\n\nNo help: " + path);
        EXPECT_EQ(alert->Type(), B_WARNING_ALERT);
        ASSERT_EQ(answer_alert(B_ENTER), B_OK);
        EXPECT_NE(opening.Result(), B_OK);
        // Otherwise the next case could find this alert.
        EXPECT_TRUE(test::eventually([] { return find_alert(0) == nullptr; }));
    }
}

} // namespace
