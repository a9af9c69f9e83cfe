/*
 * Runs threads that read a window's title and name while another thread retitles, adds or quits
 * windows. Atomics carry the signals between threads: a stop flag ends the reading loops, a step
 * counter forces one exact interleaving, and a flag set by a window's destructor shows when its
 * deletion begins. Readers count bad strings instead of asserting, and the counts are checked
 * after the threads have been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Messenger.h>
#include <interface/Window.h>

#include "WindowTestSupport.h"

using test::ShownWindow;

TEST(WindowTitle, OtherThreadsReadTheTitleAndNameWhileTheWindowRetitles)
{
    auto* window = new BWindow(BRect(10, 10, 109, 109), "Title 0", B_TITLED_WINDOW, 0);
    ShownWindow shown(window);
    std::atomic<bool> stop = false;
    std::atomic<int32> reads = 0, wrong = 0;
    std::thread reader([&] {
        // Waiting for at least one read keeps the test meaningful if the 300 retitles finish
        // before this thread is first scheduled.
        while (!stop || reads == 0) {
            std::string title = window->Title();
            std::string name = window->Name();
            // Each title set below starts with "Title ", so a torn or freed string would most
            // likely fail this prefix test.
            if (title.rfind("Title ", 0) != 0 || name.rfind("Title ", 0) != 0)
                wrong++;
            reads++;
        }
    });
    for (int32 i = 1; i <= 300; i++) {
        window->Lock();
        // The new title differs from the one before, since i % 7 changes at each step, so the text
        // is really replaced each time.
        window->SetTitle(("Title " + std::to_string(i % 7)).c_str());
        window->Unlock();
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last pass has i = 300, and 300 % 7 is 6.
    EXPECT_STREQ(window->Title(), "Title 6");
}

namespace {

// A window that says when its deletion has begun.
class NoticedWindow : public BWindow {
public:
    NoticedWindow(const char* title, std::atomic<bool>* deleted)
        : BWindow(BRect(10, 10, 109, 109), title, B_TITLED_WINDOW, 0), fDeleted(deleted)
    {
    }
    // This body runs before the BWindow destructor, so the flag marks the start of the deletion
    // and not its end.
    ~NoticedWindow() override { *fDeleted = true; }

private:
    std::atomic<bool>* fDeleted;
};

// Polls about once a millisecond for up to 5000 rounds, so roughly five seconds or more. It
// returns silently on a timeout, which is why callers check the condition again afterwards.
void wait_until(const std::function<bool()>& done)
{
    for (int32 i = 0; i < 5000 && !done(); i++)
        snooze(1000);
}

} // namespace

TEST(WindowTitle, AWindowFromTheListOutlivesItsQuitUntilTheReaderLetsGo)
{
    BApplication application("application/x-vnd.kit-window-list-test");
    std::atomic<bool> deleted = false;
    auto* window = new NoticedWindow("Held", &deleted);
    window->Run();
    std::atomic<int32> step = 0;
    std::string titleWhileQuitting;
    std::thread reader([&] {
        BWindow* held = be_app->WindowAt(0);
        step = 1;
        // Keeps the window held while the main thread makes it quit and looks at the list. Step 2
        // then allows the title to be read from a window that has already left the list.
        wait_until([&] { return step == 2; });
        titleWhileQuitting = held->Title();
        EXPECT_FALSE(deleted.load());
        // Asking past the end lets go of the window.
        EXPECT_EQ(be_app->WindowAt(1), nullptr);
    });
    // The quit must not be sent before the reader holds the window, or WindowAt(0) could find an
    // empty list.
    wait_until([&] { return step == 1; });
    ASSERT_EQ(BMessenger(window).SendMessage(B_QUIT_REQUESTED), B_OK);
    // A quitting window leaves the list at once, and is deleted only once
    // the reader lets go of it.
    wait_until([&] { return application.CountWindows() == 0; });
    EXPECT_EQ(application.CountWindows(), 0);
    EXPECT_FALSE(deleted.load());
    step = 2;
    reader.join();
    wait_until([&] { return deleted.load(); });
    EXPECT_TRUE(deleted.load());
    EXPECT_EQ(titleWhileQuitting, "Held");
}

TEST(WindowTitle, ThreadsWalkingTheWindowListNeverReadAGoneWindow)
{
    BApplication application("application/x-vnd.kit-window-walk-test");
    std::atomic<bool> stop = false;
    std::atomic<int32> walks = 0, wrong = 0;
    std::vector<std::thread> walkers;
    for (int32 i = 0; i < 3; i++) {
        walkers.emplace_back([&] {
            // The count is shared by the three walkers, so together they make at least ten walks
            // even if the main loop ends early.
            while (!stop || walks < 10) {
                BWindow* window = nullptr;
                // The list shrinks and grows during the walk, so an index may skip a window or
                // meet one twice. The test asks just that each window handed out is readable.
                for (int32 index = 0; (window = be_app->WindowAt(index)) != nullptr; index++) {
                    std::string title = window->Title();
                    std::string name = window->Name();
                    // These windows are not retitled, so the name and the title must agree
                    // exactly.
                    if (title.rfind("Walked ", 0) != 0 || name != title)
                        wrong++;
                }
                walks++;
            }
        });
    }
    std::atomic<bool> deleted = false;
    for (int32 i = 0; i < 60; i++) {
        auto* window = new NoticedWindow(("Walked " + std::to_string(i)).c_str(), &deleted);
        window->Run();
        // Half quit on their own thread, half from this one.
        if (i % 2 == 0) {
            BMessenger(window).SendMessage(B_QUIT_REQUESTED);
        } else if (window->Lock()) {
            window->Quit();
        }
    }
    // Both ways of quitting may finish after the loop, so the walkers keep running until the list
    // is empty.
    wait_until([&] { return application.CountWindows() == 0; });
    stop = true;
    for (std::thread& walker : walkers)
        walker.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(application.CountWindows(), 0);
}
