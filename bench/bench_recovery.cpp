#include <benchmark/benchmark.h>

#include <filesystem>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "Percentiles.h"
#include "Presented.h"
#include "EditorGlobals.h"
#include "editor/RecoveryFolder.h"
#include "editor/RecoveryJournal.h"
#include "editor/VorlaneEView.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

// Restoring the unsaved changes an editor left: a 100 000-line document with
// 10 000 steps in its recovery file (stamps, nudges folded into them, some
// undone and redone), from reading the file to the frame that shows the
// restored document in the editor view of a shown window, with the new
// recovery file written (goal: 300 ms).
namespace {

constexpr int kLines = 100000;
constexpr int kSteps = 10000;

std::string sFolder;

bool prepare_environment()
{
    sFolder = bench::use_editor_globals("bench_recovery", BUILT_IN_LANGUAGE) + "/recovery";
    return true;
}

TLineVector document()
{
    TLineVector made;
    for (int i = 0; i < kLines; i++)
        made.push_back(i % 10 == 9 ? "" : "きらきら光る　お空の星よ " + std::to_string(i));
    return made;
}

// A session's recovery file left in the folder: stamps down the document,
// each fifth followed by two nudges, each tenth undone and redone.
void leave_session()
{
    TLyricsDocument doc;
    doc.Load(document());
    TRecoveryJournal journal(&doc, sFolder);
    journal.Restart({"", 0, 0});
    doc.SetListener(&journal);
    TJournalStep step;
    for (int i = 0, made = 0; made < kSteps; i++) {
        int32 line = int32(i * 7 % kLines);
        doc.Change(TStepKind::Stamp, line, line, 1, {"[00:12:34]" + std::string(doc.LineAt(line))});
        made++;
        if (i % 5 == 0) {
            doc.Change(TStepKind::Nudge, line, line, 1, {"[00:12:35]" + std::string(doc.LineAt(line).substr(10))},
                uint32(line) + 1);
            doc.Change(TStepKind::Nudge, line, line, 1, {"[00:12:36]" + std::string(doc.LineAt(line).substr(10))},
                uint32(line) + 1);
            made += 2;
        }
        if (i % 10 == 0) {
            doc.Undo(&step);
            doc.Redo(&step);
            made += 2;
        }
    }
}

void BM_RestoreOf100000LinesWith10000Steps(benchmark::State& state)
{
    static const bool sPrepared = prepare_environment();
    (void)sPrepared;
    auto* window = new BWindow(BRect(50, 50, 649, 549), "Recovery bench", B_TITLED_WINDOW, 0);
    auto* view = new TVorlaneEView(window->Bounds());
    window->AddChild(view);
    window->Show();
    kit::harness::wait_for_idle();
    // The restored document's new recovery file; the view's own journal
    // stays out of the replay, as when the editor restores.
    TLyricsDocument& doc = view->Document();
    window->Lock();
    doc.SetListener(nullptr);
    window->Unlock();
    TRecoveryJournal resumed(&doc, sFolder + "-resumed");
    bench::Latencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(sFolder);
        leave_session();
        window->Lock();
        doc.Load(TLineVector{""});
        window->Unlock();
        kit::harness::wait_for_idle();
        state.ResumeTiming();
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        window->Lock();
        std::vector<TLeftRecovery> left = TRecoveryFolder(sFolder).Left();
        TRecoveryFile content;
        if (left.size() != 1 || !left[0].Read(&content)) {
            window->Unlock();
            state.SkipWithError("no recovery file");
            break;
        }
        size_t done = content.Replay(&doc);
        resumed.Resume(content.Origin(), content.Base(), content.Records(done));
        left[0].Remove();
        window->Unlock();
        bench::wait_for_present(window, before);
        double seconds = double(system_time() - start) / 1e6;
        state.SetIterationTime(seconds);
        latencies.Add(seconds);
        state.counters["steps_replayed"] = double(done);
    }
    latencies.Report(state);
    window->Lock();
    window->Quit();
}
BENCHMARK(BM_RestoreOf100000LinesWith10000Steps)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(10);

} // namespace
