#include <benchmark/benchmark.h>

#include <list>
#include <string>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "Comparison.h"
#include "Percentiles.h"
#include "Presented.h"
#include "EditorGlobals.h"
#include "editor/VorlaneEView.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/MessageCodes.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

// Space on a line in the middle of a 100 000-line document, in the editor view
// of a shown window in tag-input mode, timed from the key to the frame that
// shows the new tag. The view waits 20 ms between its two player refreshes by
// design; the figures beyond that wait are the view's own cost (goal: p99 at
// most 16.7 ms, one frame), and with the journal of every change, kept in
// memory and in its recovery file, at most 1.1 times the same stamps without
// either; the recovery file alone is measured against the journal in memory.
// The same for Space in the word-timing mode, which changes the two rows of the
// stamped line and the line chosen next (goal: p99 at most 4 ms beyond the wait).
namespace {

constexpr int kLines = 100000;
constexpr int kPresses = 60;
constexpr double kPositionSettle = 0.020;

bool prepare_environment()
{
    bench::use_editor_globals("bench_editor_view", BUILT_IN_LANGUAGE);
    return true;
}

std::list<std::string> document()
{
    std::list<std::string> lines;
    for (int i = 0; i < kLines; i++)
        lines.push_back(i % 10 == 9 ? "" : "きらきら光る　お空の星よ " + std::to_string(i));
    return lines;
}

// Passes the tag-input view's status texts to the editor view, as the main
// window does, so that every stamp also redraws the status bar.
class EditorWindow : public BWindow {
public:
    EditorWindow() : BWindow(BRect(50, 50, 649, 549), "Editor view bench", B_TITLED_WINDOW, 0)
    {
        view = new TVorlaneEView(Bounds());
        AddChild(view);
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kMsgStatusBarText)
            PostMessage(message, view);
        else
            BWindow::MessageReceived(message);
    }
    TVorlaneEView* view;
};

// What the document keeps of each step: what the editor does, the journal in
// memory without the recovery file, or nothing, the floor. words times the
// word-timing mode's Space, on a line of a few words, the next one chosen after
// its last.
enum class Keeping { JournalAndFile, JournalOnly, Nothing };

void space_in_the_middle(benchmark::State& state, Keeping keeping, bool words = false)
{
    static const bool sPrepared = prepare_environment();
    (void)sPrepared;
    auto* window = new EditorWindow;
    window->Show();
    window->Lock();
    if (keeping != Keeping::JournalAndFile)
        window->view->Document().SetListener(nullptr);
    if (keeping == Keeping::Nothing)
        window->view->Document().SetJournalLimit(0);
    if (words)
        window->view->SetMode(kModeWordTiming);
    TEditViewInterface* edit = window->view->CurrentEditView();
    edit->SetLines(document());
    edit->SetCurLine(kLines / 2);
    window->Unlock();
    kit::harness::wait_for_idle();
    bench::Latencies beyondWait;
    for (auto _ : state) {
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        kit::harness::press_key(window, B_SPACE);
        bench::wait_for_present(window, before);
        double seconds = double(system_time() - start) / 1e6;
        state.SetIterationTime(seconds);
        beyondWait.Add(seconds - kPositionSettle);
        state.PauseTiming();
        kit::harness::wait_for_idle();
        state.ResumeTiming();
    }
    beyondWait.Report(state, "beyond_wait_");
    window->Lock();
    window->Quit();
}

void BM_SpaceInTheMiddle(benchmark::State& state)
{
    space_in_the_middle(state, Keeping::JournalAndFile);
}
BENCHMARK(BM_SpaceInTheMiddle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPresses);

bench::Comparison sJournal("BM_SpaceInTheMiddle/iterations:60/manual_time",
    "BM_SpaceInTheMiddleWithoutJournal/iterations:60/manual_time");

void BM_SpaceInTheMiddleWithoutJournal(benchmark::State& state)
{
    space_in_the_middle(state, Keeping::Nothing);
}
BENCHMARK(BM_SpaceInTheMiddleWithoutJournal)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(kPresses);

bench::Comparison sRecoveryFile("BM_SpaceInTheMiddle/iterations:60/manual_time",
    "BM_SpaceInTheMiddleWithoutRecoveryFile/iterations:60/manual_time");

void BM_SpaceInTheMiddleWithoutRecoveryFile(benchmark::State& state)
{
    space_in_the_middle(state, Keeping::JournalOnly);
}
BENCHMARK(BM_SpaceInTheMiddleWithoutRecoveryFile)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(kPresses);

void BM_WordStampInTheMiddle(benchmark::State& state)
{
    space_in_the_middle(state, Keeping::JournalAndFile, true);
}
BENCHMARK(BM_WordStampInTheMiddle)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(kPresses);

} // namespace
