#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <app/Message.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <interface/display/headless/Harness.h>
#include <interface/render/ImageSurface.h>
#include <interface/render/Painter.h>
#include <support/OS.h>

namespace {

// Benchmarks look at the headless display: set before anything opens one.
const bool sHeadless = setenv("KIT_DISPLAY", "headless", 1) == 0;

// Forty lines of lyrics, Japanese and Latin mixed, as the tag-input view shows them.
class LyricsView : public BView {
public:
    LyricsView(BRect frame) : BView(frame, "lyrics", B_FOLLOW_ALL, B_WILL_DRAW)
    {
        BFont font(be_plain_font);
        font.SetFamilyAndFace("Haru", B_REGULAR_FACE);
        font.SetSize(12);
        font.SetFlags(B_FORCE_ANTIALIASING);
        SetFont(&font);
        for (int32 i = 0; i < 40; i++) {
            char line[128];
            std::snprintf(line, sizeof(line), "[%02d:%02d:%02d] 歌詞の行 %d — lyrics line ラララ la la",
                i / 20, (i * 7) % 60, (i * 13) % 100, i + 1);
            fLines.push_back(line);
        }
    }

    void Draw(BRect) override
    {
        font_height height;
        GetFontHeight(&height);
        float lineHeight = height.ascent + height.descent + height.leading;
        for (size_t i = 0; i < fLines.size(); i++) {
            if (int32(i) == fCurrent) {
                SetHighColor(51, 51, 0);
                FillRect(BRect(0, float(i) * lineHeight, Bounds().right, float(i + 1) * lineHeight - 1));
                SetHighColor(255, 255, 255);
            } else {
                SetHighColor(0, 0, 0);
            }
            DrawString(fLines[i].c_str(), BPoint(4, float(i) * lineHeight + height.ascent));
        }
    }

    void KeyDown(const char*, int32) override
    {
        fCurrent = (fCurrent + 1) % int32(fLines.size());
        Invalidate();
    }

private:
    std::vector<std::string> fLines;
    int32 fCurrent = 0;
};

void BM_FullRedrawIntoImage(benchmark::State& state)
{
    BView root(BRect(0, 0, 799, 599), "root", B_FOLLOW_ALL, 0);
    root.AddChild(new LyricsView(BRect(0, 0, 799, 599)));
    kit::ImageSurface image(800, 600);
    for (auto _ : state) {
        kit::Painter painter(image);
        root.DrawTree(painter, image.Bounds());
        image.Flush();
    }
}
BENCHMARK(BM_FullRedrawIntoImage)->Unit(benchmark::kMillisecond);

BWindow* open_window(LyricsView** view)
{
    auto* window = new BWindow(BRect(50, 50, 849, 649), "Bench", B_TITLED_WINDOW, 0);
    *view = new LyricsView(window->Bounds());
    window->AddChild(*view);
    window->Lock();
    (*view)->MakeFocus();
    window->Unlock();
    window->Show();
    kit::harness::wait_for_idle();
    return window;
}

void wait_for_present(BWindow* window, int64 before)
{
    while (kit::harness::present_count(window) == before)
        snooze(20);
}

void BM_FullRedrawOfWindow(benchmark::State& state)
{
    LyricsView* view = nullptr;
    BWindow* window = open_window(&view);
    for (auto _ : state) {
        int64 before = kit::harness::present_count(window);
        window->Lock();
        view->Invalidate();
        window->Unlock();
        wait_for_present(window, before);
    }
    window->Lock();
    window->Quit();
}
BENCHMARK(BM_FullRedrawOfWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyPressToPresented(benchmark::State& state)
{
    LyricsView* view = nullptr;
    BWindow* window = open_window(&view);
    for (auto _ : state) {
        int64 before = kit::harness::present_count(window);
        kit::harness::key_down(window, ' ');
        wait_for_present(window, before);
    }
    window->Lock();
    window->Quit();
}
BENCHMARK(BM_KeyPressToPresented)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
