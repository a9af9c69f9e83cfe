// The sibling's lyrics display, measured with real windows on the headless
// display:
// - position to frame: a new playback position reaches the display's window,
//   which moves the highlight, draws and presents; the time from the update to
//   the presented frame (goal: p99 at most 16.7 ms, one frame at 60 Hz).
// - wake-ups while open: the whole process, the host playing the demo song
//   with nothing changing, with the display open against before it opened;
//   what the display's own ticks add (the rest of the process as the floor).
// - highlight error: the real host plays the demo song (into the discarding
//   sink) and the display follows it with its own player client at the default
//   timer (25 ms); each time the highlight moves on to the next line, the host's
//   position at that moment is compared with the line's tag (goal: p99 at most
//   30 ms).

#include <app/Message.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <list>
#include <string>
#include <support/OS.h>
#include <unistd.h>

#include "BenchHost.h"
#include "Percentiles.h"
#include "ThreadUsage.h"
#include "displayer/VorlaneLyricsView.h"
#include "displayer/VorlaneLyricsWin.h"
#include "framework/LLT.h"
#include "lyrics/LyricsName.h"
#include "lyrics/TimeTag.h"

namespace {

constexpr uint32 kMsgPosition = 'Bpos';
constexpr int32 kLines = 80;
// Not a multiple of the timer's interval, so that the tags fall anywhere
// between two ticks.
constexpr int32 kLineMs = 137;
constexpr int kUpdates = 300;
constexpr int kPasses = 3;

// The time of line i's tag, as its tag (in hundredths of a second) gives it.
int32 tag_time(int32 i)
{
    return (i * kLineMs) / 10 * 10;
}

std::list<std::string> tagged_lines()
{
    std::list<std::string> lines;
    for (int32 i = 0; i < kLines; i++) {
        std::string tag;
        time_to_time_tag(tag_time(i), &tag, true);
        lines.push_back(tag + "Line " + std::to_string(i));
    }
    return lines;
}

// A window with the display's view, taking positions as the display's timer
// hands them over.
class DisplayWindow : public BWindow {
public:
    DisplayWindow()
        : BWindow(BRect(40, 40, 440, 300), "Display bench", B_TITLED_WINDOW, 0),
          fView(new TVorlaneLyricsView(Bounds()))
    {
        AddChild(fView);
        fView->SetPrefs(TPref());
        fView->SetLyrics(tagged_lines());
    }

    void MessageReceived(BMessage* message) override
    {
        int32 position = 0;
        if (message->what == kMsgPosition && message->FindInt32("position", &position) == B_OK)
            fView->SetPosition(position);
        else
            BWindow::MessageReceived(message);
    }

private:
    TVorlaneLyricsView* fView;
};

// Waits until the window has presented a frame after the given count.
void wait_for_present(BWindow* window, int64 before)
{
    while (kit::harness::present_count(window) <= before)
        snooze(50);
}

void BM_DisplayPositionToFrame(benchmark::State& state)
{
    bench::Host host(false);
    auto* window = new DisplayWindow();
    window->Show();
    kit::harness::wait_for_idle();
    bench::Latencies latencies;
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; i++) {
            // Each position lies past another tag, so each moves the highlight.
            BMessage update(kMsgPosition);
            update.AddInt32("position", tag_time((i * 37) % kLines) + kLineMs / 2);
            int64 before = kit::harness::present_count(window);
            bigtime_t start = system_time();
            window->PostMessage(&update);
            wait_for_present(window, before);
            latencies.Add(double(system_time() - start) / 1e6);
        }
    }
    latencies.Report(state);
    window->Lock();
    window->Quit();
}
BENCHMARK(BM_DisplayPositionToFrame)->Iterations(1)->Unit(benchmark::kSecond);

int32 shown_line(BWindow* window)
{
    auto* view = static_cast<TVorlaneLyricsView*>(kit::harness::find_view(window, "LyricsView"));
    if (view == nullptr || !window->Lock())
        return -1;
    int32 line = view->CurrentLine();
    window->Unlock();
    return line;
}

// Through the player's own control, which tells its clients of the seek.
void seek(bench::Host& host, int32 position)
{
    host.App()->Lock();
    host.App()->SeekTo(position);
    host.App()->Unlock();
}

void write_lyrics()
{
    std::ofstream file(lyrics_fname(bench::demo_path().c_str()), std::ios::trunc);
    for (const std::string& line : tagged_lines())
        file << line << '\n';
}

struct Rates {
    double wakeupsPerSecond = 0;
    double cpuPercent = 0;
};

// This process over kMeasured of rest.
Rates measure_rest()
{
    constexpr bigtime_t kMeasured = 3000000;
    bench::ThreadUsage before = bench::usage_of(getpid());
    bigtime_t start = system_time();
    snooze(kMeasured);
    bench::ThreadUsage after = bench::usage_of(getpid());
    double seconds = double(system_time() - start) / 1e6;
    return {double(after.switches - before.switches) / seconds,
        double(after.runNanoseconds - before.runNanoseconds) / 1e7 / seconds};
}

void BM_DisplayWakeupsWhileOpen(benchmark::State& state)
{
    bench::Host host(true);
    write_lyrics();
    Rates closed, open;
    for (auto _ : state) {
        closed = measure_rest();
        auto* window = new TVorlaneLyricsWin(TPref(), TLLT());
        window->Show();
        // Until the display has its song and lyrics.
        snooze(1000000);
        open = measure_rest();
        window->Lock();
        window->Quit();
    }
    state.counters["closed_wakeups_per_s"] = closed.wakeupsPerSecond;
    state.counters["open_wakeups_per_s"] = open.wakeupsPerSecond;
    state.counters["added_wakeups_per_s"] = open.wakeupsPerSecond - closed.wakeupsPerSecond;
    state.counters["closed_cpu_percent"] = closed.cpuPercent;
    state.counters["open_cpu_percent"] = open.cpuPercent;
}
BENCHMARK(BM_DisplayWakeupsWhileOpen)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DisplayHighlightError(benchmark::State& state)
{
    bench::Host host(true);
    write_lyrics();
    const Playback& playback = host.App()->GetPlayback();
    bench::Latencies errors;
    for (auto _ : state) {
        seek(host, 0);
        auto* window = new TVorlaneLyricsWin(TPref(), TLLT());
        window->Show();
        // Passes over the song's lines, going back to the start before its end.
        for (int pass = 0; pass < kPasses; pass++) {
            seek(host, 0);
            int64 seen = kit::harness::present_count(window);
            int32 last = -1;
            while (playback.Position() < tag_time(kLines - 2)) {
                int64 now = kit::harness::present_count(window);
                if (now == seen) {
                    snooze(200);
                    continue;
                }
                seen = now;
                int32 truth = playback.Position();
                int32 line = shown_line(window);
                // Only a step to the next line tells when its tag was passed.
                if (last >= 0 && line == last + 1)
                    errors.Add(double(std::abs(truth - tag_time(line))) / 1e3);
                last = line;
            }
        }
        window->Lock();
        window->Quit();
    }
    errors.Report(state);
}
BENCHMARK(BM_DisplayHighlightError)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
