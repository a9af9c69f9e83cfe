#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>
#include <app/AppDefs.h>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "EditorGlobals.h"
#include "Percentiles.h"
#include "Presented.h"
#include "SjisFiles.h"
#include "editor/VorlaneEView.h"

// A million lines of Shift-JIS lyrics in the editor view of a shown window:
// - opening: from the file's reference reaching the view until the frame that
//   shows the opened document, beside the bare work of a load in the same run
//   (read the file, one iconv pass, split into lines; goal: 1.5 times at most);
// - switching the mode: tag input to free edit and back, each until the frame
//   that shows the other view (goal: 100 ms at most).
namespace {

constexpr int kRounds = 5;

bool prepare_environment()
{
    bench::use_editor_globals("bench_million_lines", BUILT_IN_LANGUAGE);
    return true;
}

// Posts message to the view and waits for the frame that follows it: the
// window's lock is free again once the message is handled, and the frame
// may have been presented while it was.
double seconds_to_handled_and_presented(BWindow* window, BView* view, BMessage* message)
{
    const int64 before = kit::harness::present_count(window);
    const bigtime_t start = system_time();
    window->PostMessage(message, view);
    window->Lock();
    window->Unlock();
    bench::wait_for_present(window, before, 50);
    return double(system_time() - start) / 1e6;
}

void BM_MillionLinesOpenAndSwitch(benchmark::State& state)
{
    static const bool sPrepared = prepare_environment();
    (void)sPrepared;
    const bench::SjisFile& file = bench::million_line_file();
    bench::Latencies opening, floor, toFreeEdit, toTagInput;
    std::vector<double> ratios;
    for (auto _ : state) {
        auto* window = new BWindow(BRect(50, 50, 649, 549), "Million lines bench", B_TITLED_WINDOW, 0);
        auto* view = new TVorlaneEView(window->Bounds());
        window->AddChild(view);
        window->Show();
        kit::harness::wait_for_idle();
        for (int round = 0; round < kRounds; round++) {
            bigtime_t start = system_time();
            benchmark::DoNotOptimize(bench::load_floor(file).size());
            double bare = double(system_time() - start) / 1e6;
            floor.Add(bare);
            BMessage open(B_REFS_RECEIVED);
            open.AddRef("refs", &file.Ref());
            double opened = seconds_to_handled_and_presented(window, view, &open);
            opening.Add(opened);
            ratios.push_back(opened / bare);
            kit::harness::wait_for_idle();
            for (int32 mode : {kModeFreeEdit, kModeTagInputExt}) {
                BMessage switched(kMsgSetMode);
                switched.AddInt32("Mode", mode);
                double seconds = seconds_to_handled_and_presented(window, view, &switched);
                (mode == kModeFreeEdit ? toFreeEdit : toTagInput).Add(seconds);
                kit::harness::wait_for_idle();
            }
        }
        window->Lock();
        window->Quit();
    }
    opening.Report(state, "open_");
    floor.Report(state, "floor_");
    toFreeEdit.Report(state, "to_free_edit_");
    toTagInput.Report(state, "to_tag_input_");
    std::sort(ratios.begin(), ratios.end());
    state.counters["open_per_floor_p50"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_MillionLinesOpenAndSwitch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
