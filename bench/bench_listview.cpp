/*
 * Times a list view of 100 000 rows in three uses: filling it, jumping between its ends by key,
 * and scrolling it by wheel. Each benchmark builds its own ListWindow, which prepares the row
 * texts and shows an empty list, then passes its action to TimeToPresented. Between measurements
 * the window must be idle, or a leftover frame would end the next wait too early.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <interface/ListView.h>
#include <interface/ScrollView.h>
#include <interface/StringItem.h>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "Percentiles.h"

namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

constexpr int32 kItems = 100000;

// A shown window with a list view in a scroll view, as the editor holds its rows.
struct ListWindow {
    ListWindow()
    {
        char text[32];
        for (int32 i = 0; i < kItems; i++) {
            std::snprintf(text, sizeof text, "[00:%02d:%02d]line %d", i / 100 % 60, i % 100, i);
            texts.push_back(text);
        }
        window = new BWindow(BRect(50, 50, 649, 549), "List bench", B_TITLED_WINDOW, 0);
        list = new BListView(BRect(0, 0, 579, 479), "list", B_SINGLE_SELECTION_LIST,
            B_FOLLOW_ALL_SIDES);
        window->AddChild(new BScrollView("scroll", list, B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true, true));
        window->Lock();
        list->MakeFocus();
        window->Unlock();
        window->Show();
        kit::harness::wait_for_idle();
    }
    ~ListWindow()
    {
        window->Lock();
        // Quit is called with the window locked and deletes it together with its views.
        window->Quit();
    }
    void Fill()
    {
        // One lock around all the additions keeps the window's thread from drawing a partly filled
        // list, so the frame waited for shows the whole fill.
        window->Lock();
        for (const std::string& text : texts)
            list->AddItem(new BStringItem(text.c_str()));
        window->Unlock();
    }
    void Empty()
    {
        window->Lock();
        // The list does not own its items, so each one is deleted here. Taking them from the end
        // avoids shifting the rows that remain.
        while (!list->IsEmpty())
            delete list->RemoveItem(list->CountItems() - 1);
        window->Unlock();
        // Lets the frame of the emptied list pass before the next fill counts frames.
        kit::harness::wait_for_idle();
    }
    // Runs the action and waits for the frame it leads to.
    double TimeToPresented(auto action)
    {
        // Read before the action, so a frame presented while the action still runs also counts.
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        action();
        while (kit::harness::present_count(window) == before)
            snooze(20);
        return double(system_time() - start) / 1e6;
    }

    std::vector<std::string> texts;
    BWindow* window;
    BListView* list;
};

void BM_ListFill100k(benchmark::State& state)
{
    ListWindow w;
    bench::Latencies latencies;
    for (auto _ : state) {
        double seconds = w.TimeToPresented([&] { w.Fill(); });
        latencies.Add(seconds);
        // Manual time reports only the fill and its frame, not the emptying that prepares the next
        // iteration.
        state.SetIterationTime(seconds);
        state.PauseTiming();
        w.Empty();
        state.ResumeTiming();
    }
    latencies.Report(state);
}
BENCHMARK(BM_ListFill100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_ListSelectLastOf100k(benchmark::State& state)
{
    ListWindow w;
    w.Fill();
    kit::harness::wait_for_idle();
    bench::Latencies latencies;
    // End and Home alternate so that every press moves the selection across the whole list and
    // causes a frame; a second End would change nothing.
    bool toEnd = true;
    for (auto _ : state) {
        int32 key = toEnd ? B_END : B_HOME;
        latencies.Add(w.TimeToPresented([&] { kit::harness::key_down(w.window, key); }));
        kit::harness::key_up(w.window, key);
        toEnd = !toEnd;
    }
    latencies.Report(state);
}
BENCHMARK(BM_ListSelectLastOf100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListWheelScrollOf100k(benchmark::State& state)
{
    ListWindow w;
    w.Fill();
    w.window->Lock();
    // Starting in the middle leaves room to scroll both ways.
    w.list->Select(kItems / 2);
    w.list->ScrollToSelection();
    w.window->Unlock();
    kit::harness::wait_for_idle();
    bench::Latencies latencies;
    float notch = 1;
    for (auto _ : state) {
        latencies.Add(w.TimeToPresented(
            [&] { kit::harness::scroll_wheel(w.window, BPoint(200, 200), notch); }));
        // Turning the wheel back each time keeps the list near the middle, so it never reaches an
        // end where a notch would draw nothing.
        notch = -notch;
    }
    latencies.Report(state);
}
BENCHMARK(BM_ListWheelScrollOf100k)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
