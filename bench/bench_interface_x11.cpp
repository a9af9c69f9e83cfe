// Key press to presented frame on a real X server (Xvfb): the key goes in
// through the server as a user's would, and the frame counts as presented when
// the server's own pixels show the moved highlight.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <interface/Window.h>
#include <harness/Harness.h>
#include <support/OS.h>

#include "LyricsView.h"
#include "Percentiles.h"
#include <harness/XvfbServer.h>

namespace {

using bench::LyricsView;

// Places the window and also locates its pixels on the screen, so both uses must keep the same
// rectangle.
const BRect kFrame(50, 50, 849, 649);
// In microseconds: each wait for a row may last five seconds.
constexpr bigtime_t kPatience = 5000000;

// The server's pixel at a point of the screen, as 0xRRGGBB.
unsigned long screen_pixel(Display* x, int px, int py)
{
    XImage* image = XGetImage(x, DefaultRootWindow(x), px, py, 1, 1, AllPlanes, ZPixmap);
    // A failed read gives black, which differs from the highlight colour and so counts as not
    // highlighted.
    if (image == nullptr)
        return 0;
    unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

// Whether the highlight of a line shows on the screen.
bool row_highlighted(Display* x, float lineHeight, int32 row)
{
    // Samples one pixel inside the row's top edge: row 3 at a line height of 14.5 gives 50 + 43 +
    // 1 = 94.
    int py = int(kFrame.top) + int(std::floor(float(row) * lineHeight)) + 1;
    return screen_pixel(x, int(kFrame.left) + 2, py) == 0x333300;
}

// Needs no sleep between polls, because each XGetImage waits for the server's answer.
bool wait_for_row(Display* x, float lineHeight, int32 row)
{
    bigtime_t deadline = system_time() + kPatience;
    while (!row_highlighted(x, lineHeight, row)) {
        if (system_time() > deadline)
            return false;
    }
    return true;
}

void BM_X11KeyPressToPresented(benchmark::State& state, LyricsView::Invalidation invalidation)
{
    // Static, so one server serves both captures and all their runs.
    static kit::harness::XvfbServer server;
    // The display name is checked as well, because setting the variable does not by itself prove
    // which display the kit uses.
    if (!server.IsRunning() || setenv("KIT_DISPLAY", "x11", 1) != 0
        || std::strcmp(kit::harness::display_name(), "x11") != 0) {
        state.SkipWithError("no X server for the benchmark (Xvfb)");
        return;
    }
    // The benchmark's own connection, used to inject keys and read pixels independently of the
    // kit's window.
    Display* x = XOpenDisplay(server.DisplayName().c_str());
    auto* window = new BWindow(kFrame, "Bench", B_TITLED_WINDOW, 0);
    auto* view = new LyricsView(window->Bounds(), invalidation);
    window->AddChild(view);
    float lineHeight = view->LineHeight();
    window->Lock();
    view->MakeFocus();
    window->Unlock();
    window->Show();
    // Row 0 must be lit before the first press, so that the window's opening is not part of any
    // latency.
    if (x == nullptr || !wait_for_row(x, lineHeight, 0)) {
        state.SkipWithError("the window never showed");
        return;
    }
    KeyCode space = XKeysymToKeycode(x, XK_space);
    bench::Latencies latencies;
    bench::RowWalk walk;
    for (auto _ : state) {
        // Gives the row the coming press should light. It must be called once per press to stay in
        // step with the view, which is why the walk is made anew with each window.
        int32 row = walk.Next(LyricsView::kRows);
        bigtime_t start = system_time();
        XTestFakeKeyEvent(x, space, True, CurrentTime);
        // Sends the press at once; otherwise it would sit in Xlib's buffer until a later request.
        XFlush(x);
        if (!wait_for_row(x, lineHeight, row)) {
            state.SkipWithError("a key press was never presented");
            break;
        }
        latencies.Add(double(system_time() - start) / 1e6);
        // Released after the latency is noted, so the release is not in the percentiles. A key
        // left down could repeat and move the highlight past the expected row.
        XTestFakeKeyEvent(x, space, False, CurrentTime);
        XFlush(x);
    }
    latencies.Report(state);
    window->Lock();
    window->Quit();
    XCloseDisplay(x);
}
BENCHMARK_CAPTURE(BM_X11KeyPressToPresented, whole_view, LyricsView::Invalidation::WholeView)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_X11KeyPressToPresented, two_rows, LyricsView::Invalidation::TwoRows)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
