#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <interface/InterfaceDefs.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "Comparison.h"
#include "Percentiles.h"
#include "Presented.h"

namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

constexpr int32 kLines = 100000;
constexpr int32 kMillionLines = 1000000;

// A lyrics document of lines, Japanese and Latin mixed, each led by a tag.
std::string make_document(int32 lines)
{
    std::string text;
    for (int32 i = 0; i < lines; i++) {
        char line[128];
        std::snprintf(line, sizeof(line), "[%02d:%02d:%02d] 夜空をかける歌 %d — la la ラララ\n",
            (i / 6000) % 100, (i / 100) % 60, i % 100, i + 1);
        text += line;
    }
    return text;
}

const std::string& document()
{
    static const std::string sText = make_document(kLines);
    return sText;
}

// A window filled by a text view that wraps at its width, as the free-edit view does.
struct TextWindow {
    BWindow* window;
    BTextView* view;

    explicit TextWindow(const std::string& text = document())
    {
        window = new BWindow(BRect(50, 50, 849, 649), "Text bench", B_TITLED_WINDOW, 0);
        BRect bounds = window->Bounds();
        view = new BTextView(bounds, "text", bounds, B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
        window->AddChild(view);
        window->Lock();
        view->MakeFocus();
        view->SetText(text.c_str());
        window->Unlock();
        window->Show();
        kit::harness::wait_for_idle();
    }

    ~TextWindow()
    {
        // Quit needs the lock and deletes the window together with its attached view, so neither
        // is deleted here.
        window->Lock();
        window->Quit();
    }

    void PutCaretAtLine(int32 line) const
    {
        window->Lock();
        view->GoToLine(line);
        view->ScrollToSelection();
        window->Unlock();
        // Lets the scrolled view be presented first, so that frame is not taken for the answer to
        // the first key.
        kit::harness::wait_for_idle();
    }
};

// The seconds from a key pressed in the window to the frame it leads to.
double key_to_presented(BWindow* window, int32 key)
{
    int64 before = kit::harness::present_count(window);
    bigtime_t start = system_time();
    kit::harness::key_down(window, key);
    bench::wait_for_present(window, before);
    return double(system_time() - start) / 1e6;
}

void BM_TextViewSetTextToPresented(benchmark::State& state)
{
    TextWindow text;
    bench::Latencies latencies;
    for (auto _ : state) {
        latencies.Add(bench::seconds_to_presented(text.window,
            [&] { text.view->SetText(document().c_str()); }));
    }
    latencies.Report(state);
}
BENCHMARK(BM_TextViewSetTextToPresented)->Unit(benchmark::kMillisecond)->UseRealTime();

// Presses a key with the caret in the middle of the document, until the
// window has presented what it changed.
void key_in_the_middle_to_presented(benchmark::State& state, int32 key)
{
    TextWindow text;
    text.PutCaretAtLine(kLines / 2);
    bench::Latencies latencies;
    for (auto _ : state) {
        latencies.Add(key_to_presented(text.window, key));
    }
    latencies.Report(state);
}

void BM_TextViewKeyInTheMiddleToPresented(benchmark::State& state)
{
    // Each press inserts one character, so the document grows by one byte a pass.
    key_in_the_middle_to_presented(state, 'a');
}
BENCHMARK(BM_TextViewKeyInTheMiddleToPresented)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextViewPageDownToPresented(benchmark::State& state)
{
    key_in_the_middle_to_presented(state, B_PAGE_DOWN);
}
BENCHMARK(BM_TextViewPageDownToPresented)->Unit(benchmark::kMillisecond)->UseRealTime();

// A letter typed at the very start of a text of a million lines, and the same
// at its very end, each until the window has presented it: a key should cost
// the same wherever it falls. Each run types a word's worth at the place, as a
// user does, and deletes it again.
void key_at_an_end_of_a_million_lines(benchmark::State& state, bool atStart)
{
    static const std::string sText = make_document(kMillionLines);
    TextWindow text(sText);
    text.window->Lock();
    int32 at = atStart ? 0 : text.view->TextLength();
    text.view->Select(at, at);
    text.view->ScrollToSelection();
    text.window->Unlock();
    kit::harness::wait_for_idle();
    bench::Latencies latencies;
    int32 typed = 0;
    for (auto _ : state) {
        int32 key = ++typed % 8 == 0 ? int32(B_BACKSPACE) : int32('a');
        if (key == B_BACKSPACE)
            typed = 0;
        latencies.Add(key_to_presented(text.window, key));
    }
    latencies.Report(state);
}

void BM_KeyAtTheStartOfAMillionLines(benchmark::State& state)
{
    key_at_an_end_of_a_million_lines(state, true);
}
BENCHMARK(BM_KeyAtTheStartOfAMillionLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

void BM_KeyAtTheEndOfAMillionLines(benchmark::State& state)
{
    key_at_an_end_of_a_million_lines(state, false);
}
BENCHMARK(BM_KeyAtTheEndOfAMillionLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(400);

static bench::Comparison sEnds("BM_KeyAtTheStartOfAMillionLines/iterations:400/real_time",
    "BM_KeyAtTheEndOfAMillionLines/iterations:400/real_time");

} // namespace
