/*
 * Each iteration opens a fresh window, gives it the long line, sends fifty keys and closes it,
 * once with a text view and once with a list. Samples are taken by hand around each phase and go
 * into separate Latencies, reported under their own prefixes after the loop. Waiting for idle and
 * preparing the caret stay outside the samples, though the benchmark's own real time includes
 * them.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <interface/InterfaceDefs.h>
#include <interface/ListView.h>
#include <interface/ScrollView.h>
#include <interface/StringItem.h>
#include <interface/TextView.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "Percentiles.h"
#include "Presented.h"

// One lyrics line of 100 MB, in a text view that wraps as the free-edit view
// does and as a row of a list as the tag-input view shows it: the time from
// setting the text to the first frame, from a key press to its frame, and from
// closing the window to its end. The goal is 100 ms p99 for a key press and 2 s
// for closing.
namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

// 104,857,600 bytes, well inside int32, which the text view's lengths and offsets are cast to.
constexpr size_t kLineBytes = 100 * 1024 * 1024;

const std::string& long_line()
{
    static const std::string sLine = [] {
        const std::string words = "[00:12:34] 夜空をかける歌 la la ラララ lyrics that never end ";
        std::string line;
        // The loop stops at the first whole repeat past the limit, so room for one extra repeat
        // avoids a reallocation. With 71 bytes a repeat, 1,476,868 repeats make 104,857,628 bytes,
        // and no character is cut at the end.
        line.reserve(kLineBytes + words.size());
        while (line.size() < kLineBytes)
            line += words;
        return line;
    }();
    return sLine;
}

BWindow* new_window(const char* title)
{
    return new BWindow(BRect(50, 50, 849, 649), title, B_TITLED_WINDOW, 0);
}

// Quits a shown window and waits until its thread has ended.
double seconds_to_close(BWindow* window)
{
    // Read before Quit, which destroys the window.
    const thread_id thread = window->Thread();
    // Taken before Lock, so time spent waiting for a busy window thread counts as closing time.
    const bigtime_t start = system_time();
    window->Lock();
    window->Quit();
    status_t ignored;
    wait_for_thread(thread, &ignored);
    return double(system_time() - start) / 1e6;
}

BTextView* add_text_view(BWindow* window)
{
    BRect bounds = window->Bounds();
    // The text rectangle is in the view's own coordinates, hence the move to the origin; its width
    // is where lines wrap.
    auto* view = new BTextView(bounds, "text", bounds.OffsetToCopy(0, 0), B_FOLLOW_ALL,
        B_WILL_DRAW | B_NAVIGABLE);
    window->AddChild(view);
    return view;
}

void BM_LongLineTextViewOpenTypeClose(benchmark::State& state)
{
    bench::Latencies opening, keys, closing;
    for (auto _ : state) {
        BWindow* window = new_window("Long line bench");
        BTextView* view = add_text_view(window);
        window->Show();
        kit::harness::wait_for_idle();
        // Read once the empty window has settled, so its first frame is not mistaken for the one
        // showing the text.
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        // Focus and text change under one lock, so the window's thread cannot draw a frame between
        // them.
        window->Lock();
        view->MakeFocus();
        view->SetText(long_line().data(), int32(long_line().size()));
        window->Unlock();
        bench::wait_for_present(window, before, 50);
        opening.Add(double(system_time() - start) / 1e6);

        window->Lock();
        // An empty selection puts the caret mid-line, with about 50 MB on either side of each
        // edit. Offset 52,428,800 falls 57 bytes into a repeat, within its ASCII words and not
        // inside a Japanese character.
        view->Select(int32(kLineBytes / 2), int32(kLineBytes / 2));
        view->ScrollToSelection();
        window->Unlock();
        kit::harness::wait_for_idle();
        for (int i = 0; i < 50; i++) {
            before = kit::harness::present_count(window);
            start = system_time();
            // Four letters, then a Backspace: fifty keys type 40 and erase 10.
            kit::harness::key_down(window, i % 5 == 4 ? int32(B_BACKSPACE) : int32('a'));
            bench::wait_for_present(window, before, 50);
            keys.Add(double(system_time() - start) / 1e6);
            kit::harness::key_up(window, 'a');
        }
        closing.Add(seconds_to_close(window));
    }
    opening.Report(state, "open_");
    keys.Report(state, "key_");
    closing.Report(state, "close_");
}
// Two iterations give 100 key samples, but only two each for opening and closing.
BENCHMARK(BM_LongLineTextViewOpenTypeClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_LongLineListOpenKeysClose(benchmark::State& state)
{
    bench::Latencies opening, keys, closing;
    for (auto _ : state) {
        BWindow* window = new_window("Long row bench");
        auto* list = new BListView(BRect(0, 0, 779, 579), "list", B_SINGLE_SELECTION_LIST,
            B_FOLLOW_ALL_SIDES);
        window->AddChild(new BScrollView("scroll", list, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true));
        window->Show();
        kit::harness::wait_for_idle();
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        window->Lock();
        list->MakeFocus();
        list->AddItem(new BStringItem("[00:01:00] before"));
        list->AddItem(new BStringItem(long_line().c_str()));
        list->AddItem(new BStringItem("[00:03:00] after"));
        // Starts above the long row, so that the first Down moves onto it.
        list->Select(0);
        window->Unlock();
        bench::wait_for_present(window, before, 50);
        opening.Add(double(system_time() - start) / 1e6);
        for (int i = 0; i < 50; i++) {
            // Two Downs, then two Ups: the selection goes 0, 1, 2, 1, 0 and round again. It never
            // pushes against either end, where a key would change nothing and might bring no frame
            // to wait for.
            const int32 key = i % 4 < 2 ? B_DOWN_ARROW : B_UP_ARROW;
            before = kit::harness::present_count(window);
            start = system_time();
            kit::harness::key_down(window, key);
            bench::wait_for_present(window, before, 50);
            keys.Add(double(system_time() - start) / 1e6);
            kit::harness::key_up(window, key);
        }
        closing.Add(seconds_to_close(window));
    }
    opening.Report(state, "open_");
    keys.Report(state, "key_");
    closing.Report(state, "close_");
}
BENCHMARK(BM_LongLineListOpenKeysClose)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
