/*
 * Checks the messages that applications send each other about the shared preferences. The first
 * test creates the port itself under the known name and reads the requests to close or activate
 * the window from it. The second runs two real applications: this process changes a value and
 * broadcasts it, and a child process reports through its exit code whether the notice reached its
 * preferences.
 */
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/Roster.h>
#include <atomic>
#include <gtest/gtest.h>
#include <support/OS.h>
#include <thread>
#include <vector>

#include "IAPFixture.h"
#include "common/ChildProcess.h"
#include "common/Eventually.h"

using namespace iaptest;

namespace {

constexpr const char* kParentApp = "application/x-vnd.tovali-iap-parent";
constexpr const char* kChildApp = "application/x-vnd.tovali-iap-child";

// An application that applies every change notice to its common preferences,
// as each of the maker's applications does, and counts them.
class PrefsApp : public BApplication {
public:
    explicit PrefsApp(const char* signature) : BApplication(signature), prefs(make_prefs(signature))
    {
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kIAPChangeNotice) {
            // Applied before it is counted, so whoever sees the new count also finds the new
            // value.
            prefs->SetValue(*message);
            notices++;
            return;
        }
        BApplication::MessageReceived(message);
    }

    std::unique_ptr<tovali::TInterAppPrefs> prefs;
    // Raised in the application's loop and read by the test's thread, hence atomic.
    std::atomic<int> notices{0};
};

// The second application: quits with 0 once a notice has switched its flat tool
// bar off. The sender changed it in memory only, so only the notice can tell.
test::ChildRegistration sChild("iap-app", [](int, char**) {
    struct Child : PrefsApp {
        Child() : PrefsApp(kChildApp) {}
        void MessageReceived(BMessage* message) override
        {
            // The base class must apply the notice first, or the value read below would still be
            // the old one.
            PrefsApp::MessageReceived(message);
            if (message->what != kIAPChangeNotice)
                return;
            // Starts as true so that a failed read gives 3, the same as a notice that did not
            // switch the bar off.
            bool flat = true;
            prefs->GetBool("FlatToolBar", &flat);
            fResult = flat ? 3 : 0;
            PostMessage(B_QUIT_REQUESTED);
        }
        // Stays 4 if the application quits without having had a notice; 2 means it could not
        // start.
        int fResult = 4;
    } app;
    if (app.InitCheck() != B_OK)
        return 2;
    app.Run();
    return app.fResult;
});

BMessage read_request(port_id port)
{
    int32 code = -1;
    // port_buffer_size waits for the next message and returns its size, so the buffer fits
    // exactly.
    std::vector<char> flat(size_t(port_buffer_size(port)));
    EXPECT_EQ(read_port(port, &code, flat.data(), flat.size()), ssize_t(flat.size()));
    EXPECT_EQ(code, 0);
    BMessage request;
    EXPECT_EQ(request.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
    return request;
}

TEST(IAPMessaging, OnlyTheWindowOwnerClosesTheWindowUnlessForced)
{
    auto prefs = make_prefs(kParentApp);
    // No port has the window's name yet, so there is no window to close, and that counts as
    // success.
    EXPECT_EQ(prefs->CloseWindow(false), B_OK);

    port_id port = create_port(100, tovali::kIAPPortName);
    ASSERT_GE(port, 0);
    EXPECT_EQ(prefs->CloseWindow(false), B_ERROR);
    // The refusal must also leave the port empty, or the next read would pick up the wrong
    // request.
    EXPECT_EQ(port_count(port), 0);
    EXPECT_EQ(prefs->CloseWindow(true), B_OK);
    EXPECT_EQ(read_request(port).what, uint32(B_QUIT_REQUESTED));
    prefs->SetWindowOwner(true);
    EXPECT_EQ(prefs->CloseWindow(false), B_OK);
    EXPECT_EQ(read_request(port).what, uint32(B_QUIT_REQUESTED));
    EXPECT_EQ(prefs->ActivateWindow(port), B_OK);
    EXPECT_EQ(read_request(port).what, tovali::kIAPActivateWindow);

    // A port that has gone away loses the request; the caller is not held up.
    delete_port(port);
    EXPECT_EQ(prefs->ActivateWindow(port), B_OK);
}

TEST(IAPMessaging, AChangeIsBroadcastToEveryRunningApplication)
{
    PrefsApp app(kParentApp);
    ASSERT_EQ(app.InitCheck(), B_OK);
    // Run returns only when the application quits, so it gets its own thread and the test can go
    // on.
    std::thread loop([&] { app.Run(); });
    pid_t child = test::start_child("iap-app");
    ASSERT_GT(child, 0);
    // The broadcast goes to running applications, so a child that is not registered yet would miss
    // it.
    ASSERT_TRUE(test::eventually([] { return be_roster->IsRunning(kChildApp); }));

    EXPECT_EQ(app.prefs->SetBool("FlatToolBar", false), B_OK);
    EXPECT_EQ(app.prefs->BroadcastChange("FlatToolBar"), B_OK);
    EXPECT_EQ(app.prefs->BroadcastChange("NoSuchItem"), B_ERROR);
    EXPECT_EQ(test::wait_child(child), 0);
    // The sender gets its own notice too. The count must be exactly one, as the broadcast of the
    // unknown item sent nothing.
    EXPECT_TRUE(test::eventually([&] { return app.notices == 1; }));

    app.PostMessage(B_QUIT_REQUESTED);
    // The loop uses app, so it has to end before app is destroyed, and it ends only after the quit
    // request.
    loop.join();
}

} // namespace
