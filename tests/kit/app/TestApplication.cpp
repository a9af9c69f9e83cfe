/*
 * Tests the application object, its windows and the roster, partly against a second process.
 * RunningApp runs an application's loop on its own thread and records what arrives, while EchoApp
 * is the same test program started again as a child that answers, ignores or holds messages. The
 * tests go from one application alone, through raw bytes written to its port, to messages between
 * two processes, and end with the child's exit.
 */
#include <algorithm>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <interface/Window.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <memory>
#include <support/List.h>
#include <storage/Path.h>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/private/RemotePorts.h"
#include "common/ChildProcess.h"
#include "support/private/KitKeyMaker.h"

using apptest::eventually;
using apptest::Recorder;

namespace {

constexpr const char* kParentSignature = "application/x-vnd.kit-test-parent";
constexpr const char* kChildSignature = "application/x-vnd.kit-test-echo";

// The second process: answers broadcasts and synchronous pings, drops 'drop'.
class EchoApp : public BApplication {
public:
    EchoApp() : BApplication(kChildSignature) {}

    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
            case 'bcst':
                message->SendReply('bcak');
                break;
            case 'ping': {
                BMessage pong('pong');
                pong.AddInt32("team", int32(getpid()));
                message->SendReply(&pong);
                break;
            }
            // Handled without an answer, so the waiting sender gets B_NO_REPLY instead of 'pong'.
            case 'drop':
                break;
            case 'hold':
                // Detaching keeps the message alive after this method returns. Its sender goes on
                // waiting until 'free' deletes it or the sender's timeout ends.
                fHeld.reset(DetachCurrentMessage());
                break;
            case 'free':
                fHeld.reset();
                break;
            default:
                BApplication::MessageReceived(message);
        }
    }

private:
    std::unique_ptr<BMessage> fHeld;
};

// The child's exit code tells the parent how it went: 2 when the application could not be set up,
// 0 after its loop was asked to quit.
test::ChildRegistration sEchoApp("echo-app", [](int, char**) {
    EchoApp app;
    if (app.InitCheck() != B_OK)
        return 2;
    app.Run();
    return 0;
});

// A window that agrees to quit or not, and counts its deletion.
class TestWindow : public BWindow {
public:
    // The counter belongs to the test and must outlive the window, whose destructor adds to it.
    TestWindow(const char* title, bool agree, std::atomic<int>* deleted)
        : BWindow(BRect(0, 0, 99, 99), title, B_TITLED_WINDOW, 0), fAgree(agree),
          fDeleted(deleted)
    {
    }
    ~TestWindow() override { (*fDeleted)++; }
    bool QuitRequested() override { return fAgree; }

private:
    bool fAgree;
    std::atomic<int>* fDeleted;
};

// The application's loop on a thread of its own, ended on scope exit.
class RunningApp {
public:
    explicit RunningApp(const char* signature) : app(signature), recorder(new Recorder)
    {
        // The handler list is changed under the lock. The lock must be released before the new
        // thread starts the loop, as it belongs to the thread that took it.
        app.Lock();
        app.AddHandler(recorder);
        app.SetPreferredHandler(recorder);
        app.Unlock();
        loop = std::thread([this] { app.Run(); });
    }
    ~RunningApp()
    {
        // The application is named as the target because a post without one goes to the preferred
        // handler, here the recorder, and the loop would not end.
        app.PostMessage(B_QUIT_REQUESTED, &app);
        // The loop must have ended before the recorder is taken out and deleted, or a message
        // could still be on its way to it.
        loop.join();
        app.Lock();
        app.RemoveHandler(recorder);
        app.Unlock();
        delete recorder;
    }

    BApplication app;
    Recorder* recorder;
    std::thread loop;
};

} // namespace

TEST(Application, RunPostsReadyToRunAndReturnsWhenItQuits)
{
    struct App : BApplication {
        App() : BApplication("application/x-vnd.kit-test-run") {}
        void ReadyToRun() override
        {
            ready = true;
            readyThread = find_thread(nullptr);
            // Ends the loop from inside. If ReadyToRun were not called, Run below would not
            // return.
            PostMessage(B_QUIT_REQUESTED, this);
        }
        bool ready = false;
        thread_id readyThread = -1;
    } app;
    ASSERT_EQ(app.InitCheck(), B_OK);
    EXPECT_EQ(be_app, &app);
    EXPECT_TRUE(be_app_messenger.IsValid());
    // A process can have one application at a time, so a second one made while the first lives
    // must report failure.
    EXPECT_EQ(BApplication("application/x-vnd.kit-test-second").InitCheck(), B_NOT_ALLOWED);

    // Run works on the calling thread and returns that thread's id, which is also where ReadyToRun
    // must have run.
    EXPECT_EQ(app.Run(), find_thread(nullptr));
    EXPECT_TRUE(app.ready);
    EXPECT_EQ(app.readyThread, find_thread(nullptr));

    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    EXPECT_STREQ(info.signature, "application/x-vnd.kit-test-run");
    EXPECT_EQ(info.team, getpid());
    EXPECT_EQ(info.port, app.Port(kit::kit_key()));
}

TEST(Application, QuitRequestedAsksEveryWindow)
{
    BApplication app("application/x-vnd.kit-test-windows");
    std::atomic<int> deleted{0};
    TestWindow* first = new TestWindow("first window", true, &deleted);
    TestWindow* second = new TestWindow("second window", false, &deleted);
    first->Run();
    second->Run();
    BLooper* plain = new BLooper("not a window");
    plain->Run();

    EXPECT_EQ(app.CountWindows(), 2);
    EXPECT_EQ(app.WindowAt(0), first);
    EXPECT_EQ(app.WindowAt(1), second);
    EXPECT_EQ(app.WindowAt(2), nullptr);
    // The application itself, the two windows and the plain looper make four.
    EXPECT_EQ(app.CountLoopers(), 4);

    // The second window refuses, so the first must survive too although it agreed.
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_EQ(deleted, 0);
    ASSERT_TRUE(second->Lock());
    // Quit deletes the refusing window, which counts one. The next QuitRequested closes the first
    // window and brings the count to 2.
    second->Quit();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(app.CountWindows(), 0);
    // Only windows are asked to quit, so the plain looper is still there and has to be ended by
    // hand.
    ASSERT_TRUE(plain->Lock());
    plain->Quit();
}

TEST(Application, DamagedMessagesFromOutsideAreDropped)
{
    RunningApp running(kParentSignature);
    // Other processes find the application's port by a name built from its team and port id, so
    // the test writes to it by the same route.
    port_id published
        = find_port(kit::remote::port_name(getpid(), running.app.Port(kit::kit_key())).c_str());
    ASSERT_GE(published, 0);
    const char garbage[] = "definitely not a flattened message";
    ASSERT_EQ(write_port(published, kit::remote::kMessageCode, garbage, sizeof(garbage)), B_OK);
    // The first write has the right code with unreadable content, the second a code of another
    // kind. Both must be dropped.
    ASSERT_EQ(write_port(published, 'othr', garbage, sizeof(garbage)), B_OK);

    BMessage good('good');
    ssize_t size = good.FlattenedSize();
    std::vector<char> flat(size);
    ASSERT_EQ(good.Flatten(flat.data(), size), B_OK);
    // Sent last through the same port, so its arrival shows that the loop got past the two bad
    // writes. The command list then holds this one alone.
    ASSERT_EQ(write_port(published, kit::remote::kMessageCode, flat.data(), flat.size()), B_OK);
    ASSERT_TRUE(running.recorder->WaitFor(1));
    EXPECT_EQ(running.recorder->Commands(), std::vector<uint32>{'good'});
}

TEST(Roster, BroadcastReachesEveryApplicationAndRemoteRepliesComeBack)
{
    RunningApp running(kParentSignature);
    pid_t child = test::start_child("echo-app");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(eventually([] { return be_roster->IsRunning(kChildSignature); }));
    EXPECT_EQ(be_roster->TeamFor(kChildSignature), child);
    EXPECT_EQ(be_roster->TeamFor(kParentSignature), getpid());
    app_info childInfo;
    ASSERT_EQ(be_roster->GetAppInfo(kChildSignature, &childInfo), B_OK);
    // The child runs the same program file as the test, so its roster entry must name this
    // executable.
    EXPECT_EQ(BPath(&childInfo.ref), std::filesystem::canonical("/proc/self/exe").c_str());

    BList teams;
    be_roster->GetAppList(&teams);
    // The list holds team ids stored as pointers, hence the casts.
    EXPECT_TRUE(teams.HasItem(reinterpret_cast<void*>(intptr_t(child))));
    EXPECT_TRUE(teams.HasItem(reinterpret_cast<void*>(intptr_t(getpid()))));

    // Atomic because the callback sets it on the application's thread and the test reads it here.
    std::atomic<bool> remoteAck{false};
    running.recorder->onMessage = [&](BMessage* message) {
        if (message->what == 'bcak')
            remoteAck = message->IsSourceRemote() && message->IsReply();
    };
    BMessage broadcast('bcst');
    ASSERT_EQ(be_roster->Broadcast(&broadcast, BMessenger(running.recorder)), B_OK);
    // One message is the broadcast reaching this application itself, the other the child's reply.
    // Either may come first, so they are counted, not compared in order.
    ASSERT_TRUE(running.recorder->WaitFor(2));
    std::vector<uint32> got = running.recorder->Commands();
    EXPECT_EQ(std::count(got.begin(), got.end(), uint32('bcst')), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), uint32('bcak')), 1);
    EXPECT_TRUE(remoteAck);

    status_t status = B_ERROR;
    BMessenger echo(kChildSignature, -1, &status);
    ASSERT_EQ(status, B_OK);
    EXPECT_FALSE(echo.IsTargetLocal());
    EXPECT_TRUE(echo.IsValid());
    BMessage reply;
    ASSERT_EQ(echo.SendMessage('ping', &reply), B_OK);
    EXPECT_EQ(reply.what, uint32('pong'));
    int32 team = 0;
    EXPECT_EQ(reply.FindInt32("team", &team), B_OK);
    EXPECT_EQ(team, child);
    ASSERT_EQ(echo.SendMessage('drop', &reply), B_OK);
    EXPECT_EQ(reply.what, uint32(B_NO_REPLY));

    // A held message times out; its late "no reply" is not the next answer.
    BMessage hold('hold');
    // Delivery may take any time, but the answer gets 30000 microseconds, and the child holds the
    // message for longer than that.
    EXPECT_EQ(echo.SendMessage(&hold, &reply, B_INFINITE_TIMEOUT, 30000), B_TIMED_OUT);
    ASSERT_EQ(echo.SendMessage('free'), B_OK);
    ASSERT_EQ(echo.SendMessage('ping', &reply), B_OK);
    EXPECT_EQ(reply.what, uint32('pong'));

    // The child ends as soon as it reads this; the send still reports success.
    EXPECT_EQ(echo.SendMessage(B_QUIT_REQUESTED), B_OK);
    EXPECT_EQ(test::wait_child(child), 0);
    EXPECT_FALSE(be_roster->IsRunning(kChildSignature));
    EXPECT_FALSE(echo.IsValid());
    // With the child gone, no running application has this signature and there is nothing to send
    // to.
    EXPECT_EQ(BMessenger(kChildSignature).SendMessage('late'), B_BAD_PORT_ID);
}
