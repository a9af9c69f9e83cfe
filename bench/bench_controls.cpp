/*
 * Measures how long a user waits for the screen when a menu opens and when a window full of mixed
 * controls is redrawn. Each benchmark builds its window once and lets it settle; every iteration
 * then triggers the work and polls the present count until a new frame is out. Each wait is also
 * stored in a Latencies object, which adds the percentile counters after the loop.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <app/Message.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Button.h>
#include <interface/CheckBox.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/RadioButton.h>
#include <interface/StringView.h>
#include <interface/TextControl.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "Percentiles.h"
#include "Presented.h"

namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

// Opens a menu of 30 items by a click on its title, until the menu's window
// has presented its first frame, then closes it again with Escape.
void BM_OpenThirtyItemMenu(benchmark::State& state)
{
    auto* window = new BWindow(BRect(50, 50, 649, 449), "Menu bench", B_TITLED_WINDOW, 0);
    auto* bar = new BMenuBar(BRect(0, 0, 599, 20), "MenuBar");
    auto* menu = new BMenu("ファイル");
    for (int32 i = 0; i < 30; i++) {
        std::string label = "項目 " + std::to_string(i) + " の名前";
        // The first nine items get the shortcuts '1' to '9', the others none.
        menu->AddItem(new BMenuItem(label.c_str(), new BMessage('item'), i < 9 ? char('1' + i) : 0));
    }
    bar->AddItem(menu);
    window->AddChild(bar);
    window->Show();
    kit::harness::wait_for_idle();
    window->Lock();
    // The bar lies at the window's origin, so the item's frame in the bar's coordinates also holds
    // for the window. The lock is needed because the window runs on its own thread.
    BPoint title = bar->ItemAt(0)->Frame().LeftTop() + BPoint(5, 5);
    window->Unlock();

    bench::Latencies latencies;
    for (auto _ : state) {
        bigtime_t start = system_time();
        kit::harness::click(window, title);
        BWindow* open = nullptr;
        while ((open = kit::harness::open_menu_window(window)) == nullptr)
            snooze(20);
        // The menu's window is new, so its count is compared with 0, and a frame presented before
        // this call ends the wait at once.
        bench::wait_for_present(open, 0);
        latencies.Add(double(system_time() - start) / 1e6);
        // Closing the menu is kept out of the timing, and the wait for idle lets the next click
        // start from a closed menu.
        state.PauseTiming();
        kit::harness::press_key(window, B_ESCAPE);
        kit::harness::wait_for_idle();
        state.ResumeTiming();
    }
    latencies.Report(state);
    window->Lock();
    // Quit needs the lock held and destroys the window with its views, so no Unlock follows.
    window->Quit();
}
BENCHMARK(BM_OpenThirtyItemMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// Redraws a window of 40 controls whole, until the frame is presented.
void BM_RedrawFortyControls(benchmark::State& state)
{
    auto* window = new BWindow(BRect(50, 50, 649, 449), "Controls bench", B_TITLED_WINDOW, 0);
    for (int32 i = 0; i < 40; i++) {
        // Four columns 145 apart and ten rows 38 apart: control 5 is in column 1, row 1, at (155,
        // 48) to (290, 73).
        BRect frame(10 + (i % 4) * 145, 10 + (i / 4) * 38, 145 + (i % 4) * 145, 35 + (i / 4) * 38);
        std::string label = "設定 " + std::to_string(i);
        BView* control = nullptr;
        switch (i % 5) {
        case 0: control = new BButton(frame, "b", label.c_str(), new BMessage('bttn')); break;
        case 1: control = new BCheckBox(frame, "c", label.c_str(), new BMessage('chck')); break;
        case 2: control = new BRadioButton(frame, "r", label.c_str(), new BMessage('rdio')); break;
        case 3: control = new BTextControl(frame, "t", "名", label.c_str(), nullptr); break;
        default: control = new BStringView(frame, "s", label.c_str()); break;
        }
        window->AddChild(control);
    }
    window->Show();
    kit::harness::wait_for_idle();

    bench::Latencies latencies;
    for (auto _ : state) {
        // Counted before the redraw is asked for; a frame presented ahead of a later count would
        // be missed and the wait might not end.
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        window->Lock();
        // The controls share this parent, so one call covers them all and the space between them.
        window->ChildAt(0)->Parent()->Invalidate();
        window->Unlock();
        bench::wait_for_present(window, before);
        latencies.Add(double(system_time() - start) / 1e6);
    }
    latencies.Report(state);
    window->Lock();
    window->Quit();
}
BENCHMARK(BM_RedrawFortyControls)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
