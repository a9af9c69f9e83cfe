#include <benchmark/benchmark.h>

#include <list>
#include <malloc.h>
#include <string>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "Comparison.h"
#include "Percentiles.h"
#include "Presented.h"
#include "EditorGlobals.h"
#include "editor/DocumentTagEdit.h"
#include "editor/VorlaneEView.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

// The document's journal: Undo of a shift of every tag of a 100 000-line
// document in the editor view of a shown window, timed to the frame that shows
// it (goal: p99 at most 50 ms), against the same lines put back without the
// journal; the memory the journal holds for 10 000 stamps (goal: 2 MB); and a
// mode switch of such a document, which moves no line.
namespace {

constexpr int kLines = 100000;
constexpr int kStamps = 10000;

bool prepare_environment()
{
    bench::use_editor_globals("bench_journal", BUILT_IN_LANGUAGE);
    return true;
}

TLineVector document(int lines)
{
    TLineVector made;
    for (int i = 0; i < lines; i++) {
        std::string tag = i % 2 ? "[01:23:45]" : "[01:23]";
        made.push_back(i % 10 == 9 ? "" : tag + "きらきら光る　お空の星よ " + std::to_string(i));
    }
    return made;
}

TLineVector shifted(const TLineVector& lines)
{
    TLines list(lines.begin(), lines.end());
    shift_all_tags(&list, 1500);
    return TLineVector(list.begin(), list.end());
}

struct EditorWindow {
    EditorWindow()
    {
        static const bool sPrepared = prepare_environment();
        (void)sPrepared;
        window = new BWindow(BRect(50, 50, 649, 549), "Journal bench", B_TITLED_WINDOW, 0);
        view = new TVorlaneEView(window->Bounds());
        window->AddChild(view);
        window->Show();
        kit::harness::wait_for_idle();
    }
    ~EditorWindow()
    {
        window->Lock();
        window->Quit();
    }
    double TimeToPresented(auto action) { return bench::seconds_to_presented(window, action); }
    BWindow* window;
    TVorlaneEView* view;
};

// undo true takes the shift back by Undo; false puts the old lines back as a
// new document, with no journal: the floor.
void take_back_shift(benchmark::State& state, bool undo)
{
    EditorWindow w;
    TLyricsDocument& doc = w.view->Document();
    const TLineVector lines = document(kLines), moved = shifted(lines);
    bench::Latencies latencies;
    for (auto _ : state) {
        state.PauseTiming();
        w.window->Lock();
        doc.Load(TLineVector(lines));
        doc.Change(TStepKind::Shift, 0, 0, doc.CountLines(), TLineVector(moved));
        w.window->Unlock();
        kit::harness::wait_for_idle();
        state.ResumeTiming();
        double seconds = w.TimeToPresented([&] {
            if (undo) {
                TJournalStep step;
                doc.Undo(&step);
            } else {
                doc.Load(TLineVector(lines));
            }
        });
        latencies.Add(seconds);
        state.SetIterationTime(seconds);
    }
    latencies.Report(state);
}

void BM_UndoShiftOfAllTags(benchmark::State& state)
{
    take_back_shift(state, true);
}
BENCHMARK(BM_UndoShiftOfAllTags)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_PutBackLinesWithoutJournal(benchmark::State& state)
{
    take_back_shift(state, false);
}
BENCHMARK(BM_PutBackLinesWithoutJournal)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(20);

// A mode switch of the editor view, tag input to free edit and back, each timed
// to its frame: the document stays where it is, only the shown view changes.
void BM_ModeSwitchOf100000Lines(benchmark::State& state)
{
    EditorWindow w;
    w.window->Lock();
    w.view->Document().Load(document(kLines));
    w.window->Unlock();
    kit::harness::wait_for_idle();
    bench::Latencies toFree, toTags;
    auto switchTo = [&](int32 mode) {
        return w.TimeToPresented([&] {
            BMessage message(kMsgSetMode);
            message.AddInt32("Mode", mode);
            w.view->MessageReceived(&message);
        });
    };
    for (auto _ : state) {
        double free = switchTo(kModeFreeEdit);
        double tags = switchTo(kModeTagInputExt);
        toFree.Add(free);
        toTags.Add(tags);
        state.SetIterationTime(free + tags);
    }
    toFree.Report(state, "to_free_edit_");
    toTags.Report(state, "to_tag_input_");
}
BENCHMARK(BM_ModeSwitchOf100000Lines)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(10);

bench::Comparison sUndo("BM_UndoShiftOfAllTags/iterations:20/manual_time",
    "BM_PutBackLinesWithoutJournal/iterations:20/manual_time");

size_t heap_in_use()
{
    return mallinfo2().uordblks;
}

// The heap 10 000 stamps on as many lines add with the journal and without.
size_t stamp_heap(bool journal)
{
    TLyricsDocument doc;
    doc.Load(document(kStamps));
    if (!journal)
        doc.SetJournalLimit(0);
    size_t before = heap_in_use();
    for (int32 i = 0; i < kStamps; i++) {
        std::string line(doc.LineAt(i));
        if (line.size() > 10)
            line.replace(1, 8, "00:00:00");
        doc.Change(TStepKind::Stamp, i, i, 1, {line});
    }
    return heap_in_use() - before;
}

void BM_JournalMemoryOf10000Stamps(benchmark::State& state)
{
    size_t with = 0, without = 0;
    for (auto _ : state) {
        with = stamp_heap(true);
        without = stamp_heap(false);
    }
    state.counters["journal_MB"] = double(with - without) / (1 << 20);
    state.counters["journal_bytes_per_stamp"] = double(with - without) / kStamps;
}
BENCHMARK(BM_JournalMemoryOf10000Stamps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
