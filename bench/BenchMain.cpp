#include "Comparison.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The main of every benchmark program: each benchmark runs in repetitions and
// only their aggregates are shown, so no figure rests on one repetition; then
// the ratios of medians the program asked for are printed.
namespace {

constexpr const char* kDefaults[] = {
    "--benchmark_repetitions=5",
    "--benchmark_display_aggregates_only=true",
};

std::vector<std::pair<std::string, std::string>>& comparisons()
{
    static std::vector<std::pair<std::string, std::string>> pairs;
    return pairs;
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                fMedians[run.run_name.str()] = MedianSeconds(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (const auto& [subject, baseline] : comparisons()) {
            auto s = fMedians.find(subject);
            auto b = fMedians.find(baseline);
            if (s == fMedians.end() || b == fMedians.end() || b->second <= 0)
                continue;
            std::printf("ratio of medians %s / %s = %.2f\n", subject.c_str(), baseline.c_str(),
                s->second / b->second);
        }
    }

private:
    // A benchmark that waits on other threads is timed by the clock, one that
    // computes by its own processor time, which other work on the machine
    // disturbs less.
    static double MedianSeconds(const Run& run)
    {
        const double time = run.run_name.time_type == "real_time" ? run.GetAdjustedRealTime()
                                                                   : run.GetAdjustedCPUTime();
        return time / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    std::map<std::string, double> fMedians;
};

bool given(int argc, char** argv, const char* option)
{
    const char* name = std::strchr(option, '=');
    const size_t length = size_t(name - option);
    for (int i = 1; i < argc; i++) {
        if (std::strncmp(argv[i], option, length) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace bench {

Comparison::Comparison(const char* subject, const char* baseline)
{
    comparisons().emplace_back(subject, baseline);
}

} // namespace bench

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    for (const char* option : kDefaults) {
        if (!given(argc, argv, option))
            args.push_back(const_cast<char*>(option));
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
