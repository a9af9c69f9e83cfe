/*
 * Times two kinds of work on the edit views: filling an empty view with a document, and handing
 * the lines from a free-edit view to a tag-input view. Both opening benchmarks share one template,
 * which puts the view in a shown window, runs the fill up to a presented frame and empties the
 * view again outside the measured time. Each sample goes both to the benchmark library as manual
 * time and to the latency collector, which reports after the last pass.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <list>
#include <string>
#include <interface/View.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "Percentiles.h"
#include "Presented.h"
#include "editor/FreeEditView.h"
#include "editor/TagInputView.h"
#include "framework/LLT.h"
#include "core/Language.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

// A 100 000-line document given to each edit view in a shown window, and moved
// from one view to the other as a mode switch does, each timed to the frame
// that shows it.
namespace {

// Set during static initialisation, so the variable is in place before main runs and any window is
// made; the 1 replaces a value already in the environment.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

constexpr int kLines = 100000;

const std::list<std::string>& document()
{
    static const std::list<std::string> lines = [] {
        std::list<std::string> made;
        for (int i = 0; i < kLines; i++) {
            std::string tag = i % 2 ? "[01:23:45]" : "[01:23]";
            made.push_back(i % 10 == 9 ? "" : tag + "きらきら光る　お空の星よ " + std::to_string(i));
        }
        return made;
    }();
    return lines;
}

// The globals the views read, made once for the whole program.
bool make_globals()
{
    gPref = new TPref();
    gLLT = new TLLT();
    gLLT->Load(BUILT_IN_LANGUAGE);
    return true;
}

// The window owns the view once it is added and deletes it with itself, so callers pass a new view
// and never delete it.
template <typename View>
struct ViewWindow {
    explicit ViewWindow(View* shown) : view(shown)
    {
        static const bool sGlobals = make_globals();
        (void)sGlobals;
        window = new BWindow(BRect(50, 50, 649, 549), "Edit view bench", B_TITLED_WINDOW, 0);
        window->AddChild(view);
        window->Show();
        kit::harness::wait_for_idle();
    }
    ~ViewWindow()
    {
        window->Lock();
        // Quit needs the lock held and deletes the window, so neither an unlock nor a delete may
        // follow.
        window->Quit();
    }
    double TimeToPresented(auto action) { return bench::seconds_to_presented(window, action); }
    void Empty()
    {
        window->Lock();
        view->Clear();
        window->Unlock();
        // Lets the redraw of the emptied view finish, so that its frame is not taken for the next
        // pass's.
        kit::harness::wait_for_idle();
    }

    View* view;
    BWindow* window;
};

template <typename View>
void open_document(benchmark::State& state, View* view)
{
    ViewWindow<View> w(view);
    bench::Latencies latencies;
    for (auto _ : state) {
        double seconds = w.TimeToPresented([&] {
            w.view->SetLines(document());
            w.view->SetCurLine(0);
        });
        latencies.Add(seconds);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        w.Empty();
        state.ResumeTiming();
    }
    latencies.Report(state);
}

void BM_OpenInTagInput(benchmark::State& state)
{
    open_document(state, new TTagInputView(BRect(0, 0, 599, 499), nullptr));
}
BENCHMARK(BM_OpenInTagInput)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_OpenInFreeEdit(benchmark::State& state)
{
    open_document(state, new TFreeEditView(BRect(0, 0, 599, 499)));
}
BENCHMARK(BM_OpenInFreeEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Free edit to tag input: the lines out of one view, into the other, the current
// line kept.
void BM_SwitchFreeEditToTagInput(benchmark::State& state)
{
    auto* list = new TTagInputView(BRect(0, 0, 599, 499), nullptr);
    ViewWindow<TTagInputView> w(list);
    TFreeEditView* text = new TFreeEditView(BRect(0, 0, 599, 499));
    w.window->Lock();
    // Hide and Show calls nest, so each pass must undo exactly what it did: one Show here in the
    // timed part, one Hide in the reset.
    list->Hide();
    w.window->AddChild(text);
    text->SetLines(document());
    text->SetCurLine(kLines / 2);
    w.window->Unlock();
    bench::Latencies latencies;
    for (auto _ : state) {
        double seconds = w.TimeToPresented([&] {
            std::list<std::string> lines;
            text->GetLines(&lines);
            long line = text->CurLine();
            text->Hide();
            list->Show();
            list->SetLines(lines);
            list->SetCurLine(line);
        });
        latencies.Add(seconds);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        // Only the visibility is swapped back: the list keeps its lines, so from the second pass
        // on SetLines replaces a full document.
        w.window->Lock();
        list->Hide();
        text->Show();
        w.window->Unlock();
        kit::harness::wait_for_idle();
        state.ResumeTiming();
    }
    latencies.Report(state);
}
BENCHMARK(BM_SwitchFreeEditToTagInput)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
