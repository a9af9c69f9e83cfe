/*
 * Times how long a text view holding a very long document takes to show a change on the headless
 * display. Each benchmark opens a window, lets it settle, then in each pass notes the window's
 * present count, makes one change and waits until the count moves. The samples are therefore times
 * from input to presented frame, not just the cost of the call.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <interface/InterfaceDefs.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "Percentiles.h"

namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

constexpr int32 kLines = 100000;

// A lyrics document of 100 000 lines, Japanese and Latin mixed, each led by a tag.
const std::string& document()
{
    static const std::string sText = [] {
        std::string text;
        for (int32 i = 0; i < kLines; i++) {
            char line[128];
            // The tag is made from the line index: i = 50000 gives [08:20:00] and the line number
            // 50001.
            std::snprintf(line, sizeof(line), "[%02d:%02d:%02d] 夜空をかける歌 %d — la la ラララ\n",
                (i / 6000) % 100, (i / 100) % 60, i % 100, i + 1);
            text += line;
        }
        return text;
    }();
    return sText;
}

// A window filled by a text view that wraps at its width, as the free-edit view does.
struct TextWindow {
    BWindow* window;
    BTextView* view;

    // The view joins the window before it takes the focus, and the text is set before the window
    // is shown. Waiting for idle keeps the opening frames out of the first sample.
    TextWindow()
    {
        window = new BWindow(BRect(50, 50, 849, 649), "Text bench", B_TITLED_WINDOW, 0);
        BRect bounds = window->Bounds();
        view = new BTextView(bounds, "text", bounds, B_FOLLOW_ALL, B_WILL_DRAW | B_NAVIGABLE);
        window->AddChild(view);
        window->Lock();
        view->MakeFocus();
        view->SetText(document().c_str());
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

    // The caller must read before ahead of its change; read afterwards, it might already include
    // the frame to wait for.
    void WaitForPresent(int64 before) const
    {
        while (kit::harness::present_count(window) == before)
            snooze(20);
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

void BM_TextViewSetTextToPresented(benchmark::State& state)
{
    TextWindow text;
    bench::Latencies latencies;
    for (auto _ : state) {
        int64 before = kit::harness::present_count(text.window);
        bigtime_t start = system_time();
        text.window->Lock();
        // Replaces the whole text with the same document, so every pass does equal work and the
        // text does not grow.
        text.view->SetText(document().c_str());
        text.window->Unlock();
        text.WaitForPresent(before);
        // system_time counts microseconds; the sample is added in seconds.
        latencies.Add(double(system_time() - start) / 1e6);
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
        int64 before = kit::harness::present_count(text.window);
        bigtime_t start = system_time();
        kit::harness::key_down(text.window, key);
        text.WaitForPresent(before);
        latencies.Add(double(system_time() - start) / 1e6);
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

} // namespace
