#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "EditorGlobals.h"
#include "Percentiles.h"
#include "editor/LyricsDocument.h"
#include "editor/SongPeaksFeed.h"
#include "editor/WaveformStrip.h"
#include "player/Orbeat_FrontEnd.h"
#include "player/PeakFile.h"

// The waveform strip of a 5-minute song while it plays, in a shown window 600
// pixels wide: at each refresh of the player's record (every 25 ms) the play
// head moves on and the strip draws what changed, timed on the window's thread
// from the new head to the presented frame (goal: p99 at most 4 ms). Most
// refreshes draw the head's columns; every few seconds of song the strip turns
// a page and draws all of itself, which the second figure times alone.
namespace {

constexpr int32 kSongMs = 5 * 60 * 1000;
constexpr int32 kRefreshMs = 25;
constexpr int32 kLines = 150;
constexpr uint32 kTick = 'Btck';
constexpr uint32 kWhole = 'Bwhl';

std::string cache_of_a_song(const std::string& home)
{
    SongPeaks peaks;
    for (int32 i = 0; i < kSongMs / SongPeaks::kIntervalMs; i++) {
        double level = 60 + 60 * std::sin(i / 37.0) * std::sin(i / 5.0);
        peaks.maxs.push_back(int8(std::lround(level)));
        peaks.mins.push_back(int8(-std::lround(level * 0.9)));
        if (i % 23 == 0)
            peaks.onsets.push_back(i * SongPeaks::kIntervalMs);
    }
    std::string path = home + "/song.peaks";
    PeakFile::Write(path, peaks);
    return path;
}

// Lines two seconds apart, each with three timed words.
TLineVector timed_lines()
{
    TLineVector lines;
    for (int32 i = 0; i < kLines; i++) {
        int32 seconds = 2 * i;
        char line[96];
        snprintf(line, sizeof line, "[%02d:%02d:00]<%02d:%02d.00>twinkle <%02d:%02d.60>little star",
            seconds / 60, seconds % 60, seconds / 60, seconds % 60, seconds / 60, seconds % 60);
        lines.push_back(line);
    }
    return lines;
}

class StripWindow : public BWindow {
public:
    explicit StripWindow(const std::string& cache)
        : BWindow(BRect(50, 50, 649, 249), "Strip bench", B_TITLED_WINDOW, 0),
          fPlayer(false, 100000),
          fPeaks(&fPlayer)
    {
        fPeaks.ReadPeaks(cache);
        fDocument.Load(timed_lines());
        BRect bounds = Bounds();
        fStrip = new TWaveformStrip(BRect(0, bounds.bottom - TWaveformStrip::kHeight + 1,
            bounds.right, bounds.bottom), &fDocument, &fPlayer, &fPeaks);
        AddChild(fStrip);
    }
    ~StripWindow() override
    {
        RemoveChild(fStrip);
        delete fStrip;
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kTick && message->what != kWhole) {
            BWindow::MessageReceived(message);
            return;
        }
        bigtime_t start = system_time();
        if (message->what == kTick) {
            fHead = (fHead + kRefreshMs) % kSongMs;
            fStrip->PlayHeadAt(fHead);
        } else {
            fStrip->Invalidate();
        }
        UpdateIfNeeded();
        fLatencies.Add(double(system_time() - start) / 1e6);
    }

    bench::Latencies fLatencies;

private:
    Orbeat_FrontEnd fPlayer;
    TSongPeaksFeed fPeaks;
    TLyricsDocument fDocument;
    TWaveformStrip* fStrip;
    int32 fHead = 0;
};

void redraw(benchmark::State& state, uint32 what)
{
    static const std::string sHome = bench::use_editor_globals("bench_strip", BUILT_IN_LANGUAGE);
    static const std::string sCache = cache_of_a_song(sHome);
    auto* window = new StripWindow(sCache);
    window->Show();
    kit::harness::wait_for_idle();
    for (auto _ : state) {
        window->PostMessage(what);
        kit::harness::wait_for_idle();
    }
    window->Lock();
    window->fLatencies.Report(state);
    window->Quit();
}

// A minute of song: about six page turns among 2400 refreshes.
void BM_StripWhilePlaying(benchmark::State& state)
{
    redraw(state, kTick);
}
BENCHMARK(BM_StripWhilePlaying)->Unit(benchmark::kMillisecond)->Iterations(2400);

void BM_StripPageTurn(benchmark::State& state)
{
    redraw(state, kWhole);
}
BENCHMARK(BM_StripPageTurn)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
