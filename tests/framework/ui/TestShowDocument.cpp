/*
 * Checks what showing a page or a help file returns and which alert it raises when it fails. The
 * call under test runs on a second thread, because a failure keeps it waiting in an alert that the
 * test thread has to find and answer. Each test therefore starts an Opening, looks for the alert,
 * answers it if there is one, and only then asks for the result. The openers are this process's
 * own application or small scripts placed first in PATH.
 */
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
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
    // Joins when a failed ASSERT left the test before Result() was called, because destroying a
    // joinable std::thread ends the program.
    ~Opening()
    {
        if (fThread.joinable())
            fThread.join();
    }
    // Blocks until the call has returned, so an open alert must be answered first. Call it once: a
    // second join on the same thread throws.
    status_t Result()
    {
        fThread.join();
        return fResult;
    }

private:
    // Starts as 1, which is not B_OK. It is declared before fThread because members are built in
    // that order and the thread writes to it as soon as it starts.
    std::atomic<status_t> fResult{1};
    std::thread fThread;
};

TEST(ShowDocument, AnOpenerThatIsAlreadyRunningCountsAsShown)
{
    BApplication browser("text/html");
    Opening opening([] { return tovali::show_url("https://example.com/", "Caption", "No page: "); });
    // An unexpected alert is still answered before the checks, or Result() would wait for a thread
    // held by it.
    BAlert* alert = find_alert(500000);
    if (alert != nullptr)
        answer_alert(B_ENTER);
    EXPECT_EQ(alert, nullptr) << "a running browser is no failure";
    EXPECT_EQ(opening.Result(), B_OK);
}

TEST(ShowDocument, AMissingHelpFileIsReportedWithItsFullPath)
{
    const std::string folder = std::filesystem::path(test::self_path()).parent_path().string();
    // An absolute path is reported as given, while a bare name is looked up beside the test
    // program, so its message shows that folder in front.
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
        // The alert must be gone before the next round, whose search could otherwise find this
        // one.
        EXPECT_TRUE(test::eventually([] { return find_alert(0) == nullptr; }));
    }
}

// An opener that finds nothing to open the file with ends at once with a
// failure; one that runs the application itself is still busy a moment later.
TEST(ShowDocument, AnOpenerThatFailsIsReportedNamingTheFileAndABusyOneIsNot)
{
    const std::filesystem::path bin = test::temp_root() + "/bin";
    std::filesystem::create_directories(bin);
    // The folder goes in front so that its xdg-open is found first; the old PATH stays behind it
    // because the scripts still need sleep.
    const std::string path = bin.string() + ":" + (getenv("PATH") != nullptr ? getenv("PATH") : "");
    setenv("PATH", path.c_str(), 1);
    const std::string help = test::temp_root() + "/Help Page.htm";
    std::ofstream(help) << "<html></html>";
    const struct {
        const char* opener;
        bool reported;
    } cases[] = {
        {"#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n", true},
        // Its streams closed, so that nothing waits on them for the rest of its time.
        {"#!/bin/sh\nexec sleep 10 >/dev/null 2>&1 </dev/null\n", false},
        {"#!/bin/sh\nexit 0\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(bin / "xdg-open") << c.opener;
        chmod((bin / "xdg-open").c_str(), 0755);
        Opening opening([&] { return tovali::show_help(help, "Caption", "No help: "); });
        BAlert* alert = find_alert(c.reported ? 5000000 : 3000000);
        if (c.reported) {
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(std::string(alert->Text()), "Caption\n\nNo help: " + help);
            ASSERT_EQ(answer_alert(B_ENTER), B_OK);
            EXPECT_NE(opening.Result(), B_OK);
        } else {
            if (alert != nullptr)
                answer_alert(B_ENTER);
            EXPECT_EQ(alert, nullptr);
            EXPECT_EQ(opening.Result(), B_OK);
        }
        EXPECT_TRUE(test::eventually([] { return find_alert(0) == nullptr; }));
    }
}

} // namespace
