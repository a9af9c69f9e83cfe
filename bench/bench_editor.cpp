#include <benchmark/benchmark.h>

#include <string>

#include "Comparison.h"
#include "editor/DocumentTagEdit.h"

// The whole-document operations on a 100 000-line document, tagged in both forms
// with Japanese lyrics behind the tags, as the edit menu runs them: on a fresh
// copy of the lines each time. The floor is the least any such operation does:
// one pass that overwrites the head of every tagged line with a fixed tag.
namespace {

constexpr int kLines = 100000;

const TLines& document()
{
    static const TLines lines = [] {
        TLines made;
        for (int i = 0; i < kLines; i++) {
            std::string tag = i % 2 ? "[01:23:45]" : "[01:23]";
            made.push_back(i % 10 == 9 ? "" : tag + "きらきら光る　お空の星よ " + std::to_string(i));
        }
        return made;
    }();
    return lines;
}

void BM_ShiftAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TLines lines = document();
        state.ResumeTiming();
        benchmark::DoNotOptimize(shift_all_tags(&lines, 1500));
    }
}
BENCHMARK(BM_ShiftAll)->Unit(benchmark::kMillisecond);

void BM_ConvertAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TLines lines = document();
        state.ResumeTiming();
        benchmark::DoNotOptimize(convert_all_tags(&lines, false));
    }
}
BENCHMARK(BM_ConvertAll)->Unit(benchmark::kMillisecond);

void BM_RewriteHeadsFloor(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TLines lines = document();
        state.ResumeTiming();
        for (std::string& line : lines) {
            if (line.size() >= 7 && line[0] == '[')
                line.replace(0, line.find(']') + 1, "[00:00]");
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_RewriteHeadsFloor)->Unit(benchmark::kMillisecond);

bench::Comparison sShift("BM_ShiftAll", "BM_RewriteHeadsFloor");
bench::Comparison sConvert("BM_ConvertAll", "BM_RewriteHeadsFloor");

} // namespace
