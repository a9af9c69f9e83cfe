/*
 * Times full redraws of a LyricsView and its answer to a key press. One benchmark draws the view
 * tree straight into an image, with no window involved; the others take a shown window from
 * open_window, read its present count, cause a redraw and wait for the next present. The count has
 * to be read before the redraw is caused, or a quick frame would already be included in it.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <app/Message.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <interface/private/ViewAccess.h>
#include <harness/Harness.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>
#include <support/OS.h>

#include "LyricsView.h"
#include "Percentiles.h"
#include "Presented.h"

namespace {

using bench::LyricsView;

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

void BM_FullRedrawIntoImage(benchmark::State& state)
{
    BView root(BRect(0, 0, 799, 599), "root", B_FOLLOW_ALL, 0);
    root.AddChild(new LyricsView(BRect(0, 0, 799, 599)));
    // BRect edges are inclusive: 0 to 799 is 800 pixels, so the view fills the image exactly.
    kit::ImageSurface image(800, 600);
    for (auto _ : state) {
        kit::Painter painter(image);
        kit::ViewAccess::DrawTree(root, painter, image.Bounds());
        image.Flush();
    }
}
BENCHMARK(BM_FullRedrawIntoImage)->Unit(benchmark::kMillisecond);

BWindow* open_window(LyricsView** view,
    LyricsView::Invalidation invalidation = LyricsView::Invalidation::WholeView)
{
    auto* window = new BWindow(BRect(50, 50, 849, 649), "Bench", B_TITLED_WINDOW, 0);
    *view = new LyricsView(window->Bounds(), invalidation);
    window->AddChild(*view);
    window->Lock();
    (*view)->MakeFocus();
    window->Unlock();
    window->Show();
    // Lets the opening frames pass, so that the first measured iteration does not take one of them
    // for its own.
    kit::harness::wait_for_idle();
    return window;
}

void BM_FullRedrawOfWindow(benchmark::State& state)
{
    LyricsView* view = nullptr;
    BWindow* window = open_window(&view);
    for (auto _ : state) {
        int64 before = kit::harness::present_count(window);
        window->Lock();
        view->Invalidate();
        // Released before the wait, since the window's thread needs this lock to draw the frame.
        window->Unlock();
        bench::wait_for_present(window, before);
    }
    window->Lock();
    // Quit needs the lock and destroys the window with its view, so neither pointer may be used
    // afterwards.
    window->Quit();
}
BENCHMARK(BM_FullRedrawOfWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A key press through the display until the window has presented what it drew.
void BM_KeyPressToPresented(benchmark::State& state, LyricsView::Invalidation invalidation)
{
    LyricsView* view = nullptr;
    BWindow* window = open_window(&view, invalidation);
    bench::Latencies latencies;
    for (auto _ : state) {
        int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        kit::harness::key_down(window, ' ');
        bench::wait_for_present(window, before);
        // system_time counts microseconds, so the sample is in seconds.
        latencies.Add(double(system_time() - start) / 1e6);
    }
    latencies.Report(state);
    window->Lock();
    window->Quit();
}
BENCHMARK_CAPTURE(BM_KeyPressToPresented, whole_view, LyricsView::Invalidation::WholeView)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_KeyPressToPresented, two_rows, LyricsView::Invalidation::TwoRows)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
