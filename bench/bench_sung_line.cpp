#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lyrics/LineStore.h"
#include "lyrics/LyricsTiming.h"

// What each refresh of the editor's playback display looks up in a million
// tagged lines early in the song, where the sung line is found last: the line
// being sung and the next tag's time.
namespace {

TLineStore tagged_lines(int32 count)
{
    std::vector<std::string> lines;
    lines.reserve(size_t(count));
    char tag[16];
    for (int32 i = 0; i < count; i++) {
        int32 centis = i * 10;
        std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", centis / 6000 % 100, centis / 100 % 60,
            centis % 100);
        lines.push_back(std::string(tag) + "a line of the song");
    }
    return TLineStore(lines);
}

void BM_RefreshLookUpsInAMillionLines(benchmark::State& state)
{
    static const TLineStore lines = tagged_lines(1000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sung_line(lines, 1500));
        benchmark::DoNotOptimize(next_tag_time(lines, 1500));
    }
}

} // namespace

BENCHMARK(BM_RefreshLookUpsInAMillionLines)->Unit(benchmark::kMillisecond);
