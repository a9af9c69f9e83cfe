#include <app/AppDefs.h>
#include <fstream>
#include <gtest/gtest.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <sstream>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/OrbeatApplication.h"
#include "host/RunningHost.h"

using test::eventually;
using test::RunningHost;
namespace harness = kit::harness;

namespace {

// The player with an add-on of the old interface (it is given Cleanup only)
// and one that asks before a quit, answering as the answers say.
class QuitQuestionTest : public ::testing::Test {
protected:
    void Start(const char* answers)
    {
        fLog = test::temp_root() + "/calls.log";
        setenv("ORBEAT_TEST_LOG", fLog.c_str(), 1);
        setenv("ORBEAT_TEST_QUIT_ANSWERS", answers, 1);
        fHost = std::make_unique<RunningHost>(
            RunningHost::Options{{}, {TEST_COUNTING_ADDON, TEST_ASKING_ADDON}, false});
    }

    std::string Calls() const
    {
        std::ifstream in(fLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Logged(const std::string& line) const
    {
        return eventually([&] { return Calls().find(line + "\n") != std::string::npos; });
    }

    // The player has taken the verdict of the question it asked.
    bool QuestionClosed() const
    {
        return eventually([&] {
            bool asking = true;
            fHost->OnAppThread([&] { asking = fHost->App()->IsAskingToQuit(); });
            return !asking;
        });
    }

    std::string fLog;
    std::unique_ptr<RunningHost> fHost;
};

constexpr const char* kLoaded = "NewPlugin\nInit\n";
constexpr const char* kUnloaded = "Cleanup\nCleanup\ndelete\ndelete\nunload\n";

} // namespace

TEST_F(QuitQuestionTest, AnAddOnThatSaysStayKeepsEveryAddOnRunningUntilItLetsThePlayerGo)
{
    Start("stay,go");
    harness::close_window(fHost->Window());
    ASSERT_TRUE(Logged("asked: stay"));
    ASSERT_TRUE(QuestionClosed());
    EXPECT_FALSE(fHost->Ends(std::chrono::milliseconds(0)));
    EXPECT_EQ(Calls(), std::string(kLoaded) + "asked: stay\n") << "no add-on was cleaned up";

    harness::press_key(fHost->Window(), 'q', B_COMMAND_KEY);
    EXPECT_TRUE(fHost->Ends());
    EXPECT_EQ(Calls(), std::string(kLoaded) + "asked: stay\nasked: go\n" + kUnloaded);
}

TEST_F(QuitQuestionTest, AnAddOnThatSavedFirstHasThePlayerAskAgainAfterItsAnswer)
{
    Start("save,go");
    harness::close_window(fHost->Window());
    EXPECT_TRUE(fHost->Ends());
    EXPECT_EQ(Calls(), std::string(kLoaded) + "asked: save\nasked: go\n" + kUnloaded);
}

// An add-on whose answer never comes, because its question was deleted
// unanswered, holds nothing the player waits for.
TEST_F(QuitQuestionTest, AQuestionDroppedUnansweredLetsThePlayerQuit)
{
    Start("drop");
    harness::close_window(fHost->Window());
    EXPECT_TRUE(fHost->Ends());
    EXPECT_EQ(Calls(), std::string(kLoaded) + "asked: drop\n" + kUnloaded);
}

TEST_F(QuitQuestionTest, AQuitWithoutTheUsersRequestAsksNothing)
{
    Start("stay");
    fHost->App()->PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(fHost->Ends());
    EXPECT_EQ(Calls(), std::string(kLoaded) + kUnloaded);
}
