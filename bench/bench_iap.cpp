/*
 * Measures how long a preference change takes to travel between two processes. The benchmark runs
 * the parent application itself, opens its preferences window and spawns the child application,
 * giving it the parent's name as its argument. Each iteration then clicks the check box and polls
 * this process's own value together with what the peer has reported back. Both processes share a
 * temporary home, which is removed once the child has been reaped.
 */
#include <app/Roster.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "IAPBenchApp.h"
#include "Percentiles.h"

// A click on the common-preferences window's "Flat Tool Bar" check box until
// both applications of the maker (this process and a second one) have applied
// the new value.
namespace {

const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

// Yields instead of sleeping, so no sleep interval is added to a measured latency. Gives up with
// false after ten seconds.
template <typename Condition>
bool wait_until(Condition condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

BPoint middle_of(BWindow* window, BView* view)
{
    // The result is relative to the window's corner: a box from 110 to 130 on the screen, in a
    // window whose left is 100, gives x = 20.
    window->Lock();
    BRect frame = view->ConvertToScreen(view->Bounds());
    window->Unlock();
    return BPoint((frame.left + frame.right) / 2 - window->Frame().left,
        (frame.top + frame.bottom) / 2 - window->Frame().top);
}

void BM_IAPChangeReachesBothApplications(benchmark::State& state)
{
    // mkdtemp writes the final name into this array, so it must be writable. HOME has to change
    // before the application is made and the child is spawned, since the child inherits it through
    // environ.
    char home[] = "/tmp/iapbenchXXXXXX";
    if (mkdtemp(home) == nullptr || setenv("HOME", home, 1) != 0)
        return state.SkipWithError("no temporary home");
    bench::IAPBenchApp app(bench::kIAPParentApp, nullptr);
    app.Start();
    app.prefs->ShowWindow(BRect(100, 100, 400, 300));
    const char* argv[] = {IAP_CHILD, bench::kIAPParentApp, nullptr};
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return state.SkipWithError("the second application did not start");
    BWindow* window = kit::harness::find_window("TOVALI Common Preferences", 5000000);
    BView* box = nullptr;
    wait_until([&] { return window != nullptr && be_roster->IsRunning(bench::kIAPChildApp); });
    if (window != nullptr)
        box = kit::harness::find_view(window, "Flat Tool Bar");
    bench::Latencies latencies;
    for (auto _ : state) {
        if (box == nullptr)
            break;
        bool wanted = !app.Flat();
        // Taken before the click, so that an earlier reply from the peer cannot pass for the
        // answer to this one.
        int replies = app.peerReplies;
        auto start = std::chrono::steady_clock::now();
        kit::harness::click(window, middle_of(window, box));
        bool applied = wait_until([&] {
            return app.Flat() == wanted && app.peerReplies > replies && app.peerFlat == int(wanted);
        });
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!applied) {
            state.SkipWithError("a change did not reach both applications");
            break;
        }
    }
    latencies.Report(state);
    kill(child, SIGTERM);
    // Reaps the child before its home directory is deleted.
    waitpid(child, nullptr, 0);
    app.Stop();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_IAPChangeReachesBothApplications)->Iterations(100)->UseRealTime();

} // namespace
