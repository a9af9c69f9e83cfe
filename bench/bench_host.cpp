// The host and the editor's link to it, measured in the real host with the real
// add-on:
// - stamp accuracy: a song plays (into the discarding sink) and a key is pressed
//   at known moments in a window that refreshes the player record as the editor
//   does; on each press the position the client hands over (refresh, wait 20 ms,
//   refresh) is compared with the pipeline's position at the press. The figures
//   are the 50th and 99th percentiles of the absolute error in ms (goal: p99 at
//   most 10 ms over at least 200 presses).
// - start-up: from NewPlugin to Init returning, and to the communication
//   manager's thread answering its first message (goal: at most 50 ms).
// - seek to output: the client's seek to a time, from the request to the
//   player's answer, which it gives once the sink holds the first sound of the
//   new place (goal: p99 at most 50 ms).
// - the clock at another rate: after 60 s at 0.5x and 1.5x, the pipeline's song
//   time against the start plus the rate times the real time, and the client's
//   song time at that moment (carried on from its last answer) against the
//   pipeline's (goal: both within 5 ms).

#include <algorithm>
#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <interface/View.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <memory>
#include <mutex>
#include <storage/Image.h>
#include <thread>
#include <vector>

#include <cmath>

#include <benchmark/benchmark.h>
#include "BenchHost.h"
#include "Percentiles.h"
#include "SilentSong.h"

#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatWindow.h"
#include "host/PluginHost.h"
#include "hostapi/GeneralPlugin.h"
#include "player/OrbeatFE_Receiver.h"
#include "player/Orbeat_FrontEnd.h"

namespace {

constexpr uint32 kRefresh = 'rcir';
constexpr bigtime_t kRefreshInterval = 25000;
constexpr int kPresses = 200;

// Stands where the tag-input view stands: refreshed by a timer, and on Space it
// stamps as the view does, noting the error against the pipeline at the press.
class StampView : public BView {
public:
    StampView(Orbeat_FrontEnd* frontEnd, const Playback* playback)
        : BView(BRect(0, 0, 99, 99), "stamp", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
          fFrontEnd(frontEnd), fPlayback(playback)
    {
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kRefresh)
            fFrontEnd->UpdateInfo();
        else
            BView::MessageReceived(message);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        if (numBytes != 1 || bytes[0] != B_SPACE)
            return;
        int32 truth = fPlayback->Position();
        fFrontEnd->UpdateInfo();
        snooze(20000);
        fFrontEnd->UpdateInfo();
        int32 stamped = fFrontEnd->Info().position;
        std::lock_guard lock(fMutex);
        fErrors.push_back(std::abs(stamped - truth));
    }

    std::vector<int32> Errors()
    {
        std::lock_guard lock(fMutex);
        return fErrors;
    }

private:
    Orbeat_FrontEnd* fFrontEnd;
    const Playback* fPlayback;
    std::mutex fMutex;
    std::vector<int32> fErrors;
};

void BM_StampAccuracy(benchmark::State& state)
{
    bench::Host host(true);
    for (auto _ : state) {
        Orbeat_FrontEnd frontEnd(false, 100000);
        frontEnd.Start();
        BWindow* window = new BWindow(BRect(0, 0, 99, 99), "Stamp bench", B_TITLED_WINDOW, 0);
        auto* view = new StampView(&frontEnd, &host.App()->GetPlayback());
        window->AddChild(view);
        view->MakeFocus(true);
        window->Show();
        BMessage refresh(kRefresh);
        BMessageRunner timer(BMessenger(view, window), &refresh, kRefreshInterval);
        while (!frontEnd.Receiver()->IsConnected())
            snooze(5000);
        snooze(200000);
        for (int i = 0; i < kPresses; i++) {
            // Presses at uneven moments, so they fall anywhere between refreshes.
            snooze(27000 + (i * 7919) % 23000);
            kit::harness::press_key(window, B_SPACE);
            if (i % 40 == 39) {
                kit::harness::wait_for_idle();
                host.App()->Lock();
                host.App()->GetPlayback().Seek(1000);
                host.App()->Unlock();
            }
        }
        kit::harness::wait_for_idle();
        std::vector<int32> errors = view->Errors();
        window->Lock();
        window->Quit();
        state.counters["presses"] = double(errors.size());
        bench::Latencies absoluteErrors;
        for (int32 error : errors)
            absoluteErrors.Add(double(error) / 1e3);
        absoluteErrors.Report(state);
    }
}
BENCHMARK(BM_StampAccuracy)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PluginStart(benchmark::State& state)
{
    bench::Host host(false);
    bench::Latencies toInit, toRunning;
    for (auto _ : state) {
        image_id image = load_add_on(BENCH_EDITOR_ADDON);
        void* symbol = nullptr;
        get_image_symbol(image, kNewPluginSymbol, B_SYMBOL_TYPE_TEXT, &symbol);
        PluginConstructorStruct info;
        bigtime_t start = system_time();
        GeneralPlugin* plugin = reinterpret_cast<new_plugin_func>(symbol)(&info);
        plugin->Init();
        bigtime_t initReturned = system_time();
        thread_id thread = find_thread("VorlaneE Communication Manager");
        BLooper* manager = nullptr;
        for (int32 i = 0; BLooper* looper = be_app->LooperAt(i); i++) {
            if (looper->Thread() == thread)
                manager = looper;
        }
        BMessage ping('ping'), reply;
        BMessenger(manager).SendMessage(&ping, &reply);
        bigtime_t running = system_time();
        state.SetIterationTime(double(running - start) / 1e6);
        toInit.Add(double(initReturned - start) / 1e6);
        toRunning.Add(double(running - start) / 1e6);
        state.PauseTiming();
        plugin->Cleanup();
        delete_plugin(plugin);
        unload_add_on(image);
        state.ResumeTiming();
    }
    toInit.Report(state, "init_");
    toRunning.Report(state, "running_");
}
BENCHMARK(BM_PluginStart)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

Orbeat_FrontEnd* connected_client()
{
    auto* frontEnd = new Orbeat_FrontEnd(false, 100000);
    frontEnd->Start();
    while (frontEnd->ControlsState() != Orbeat_FrontEnd::Controls::kKnown)
        snooze(5000);
    return frontEnd;
}

void BM_SeekToOutput(benchmark::State& state)
{
    bench::Host host(true);
    std::unique_ptr<Orbeat_FrontEnd> frontEnd(connected_client());
    bench::Latencies seeks;
    int32 i = 0;
    for (auto _ : state) {
        int32 target = 500 + (i++ * 2719) % 10000;
        bigtime_t start = system_time();
        if (frontEnd->SeekTo(target) != B_OK)
            state.SkipWithError("the seek failed");
        double seconds = double(system_time() - start) / 1e6;
        state.SetIterationTime(seconds);
        seeks.Add(seconds);
    }
    seeks.Report(state);
}
BENCHMARK(BM_SeekToOutput)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

// A silent song long enough for a minute at half speed.
std::string long_song()
{
    std::string path = std::string(getenv("HOME")) + "/long.wav";
    bench::write_silent_song(path, 150);
    return path;
}

void BM_ClockAfterAMinuteAtARate(benchmark::State& state)
{
    double rate = double(state.range(0)) / 10.0;
    bench::Host host(false);
    host.App()->Lock();
    host.App()->GetPlaylist().Add(long_song());
    host.App()->PlayEntry(0);
    host.App()->Unlock();
    std::unique_ptr<Orbeat_FrontEnd> frontEnd(connected_client());
    auto position_now = [&](bigtime_t* when) {
        host.App()->Lock();
        *when = system_time();
        int32 position = host.App()->GetPlayback().Position();
        host.App()->Unlock();
        return position;
    };
    for (auto _ : state) {
        frontEnd->SetRate(rate);
        bigtime_t start = 0, end = 0;
        int32 first = position_now(&start);
        while (system_time() - start < 60000000) {
            frontEnd->UpdateInfo();
            snooze(25000);
        }
        frontEnd->UpdateInfo();
        int32 last = position_now(&end);
        double expected = double(first) + double(end - start) / 1000.0 * rate;
        state.counters["pipeline_error_ms"] = std::abs(double(last) - expected);
        state.counters["client_error_ms"] =
            std::abs(double(frontEnd->Clock().HeardAt(end)) - double(last));
    }
}
// Three repetitions of a minute each are enough to see a drift.
BENCHMARK(BM_ClockAfterAMinuteAtARate)
    ->Arg(5)
    ->Arg(15)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

} // namespace
