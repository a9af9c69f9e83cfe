#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace bench {

// Latencies of one benchmark run, reported as p50 and p99 counters in
// milliseconds: a mean hides the slow presses a user notices.
class Latencies {
public:
    void Add(double seconds) { fSamples.push_back(seconds); }

    // The prefix tells apart several figures of one benchmark.
    void Report(benchmark::State& state, const std::string& prefix = "")
    {
        if (fSamples.empty())
            return;
        std::sort(fSamples.begin(), fSamples.end());
        state.counters[prefix + "p50_ms"] = At(0.50) * 1e3;
        state.counters[prefix + "p99_ms"] = At(0.99) * 1e3;
    }

private:
    double At(double fraction) const
    {
        size_t index = size_t(fraction * double(fSamples.size() - 1) + 0.5);
        return fSamples[std::min(index, fSamples.size() - 1)];
    }

    std::vector<double> fSamples;
};

} // namespace bench
