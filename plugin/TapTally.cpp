/*
 * Stores each tap's signed distance from its closest click and works out the median and spread
 * afresh from that list on each call.
 */
#include "plugin/TapTally.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The middle of the values, between the two middle ones for an even count,
// rounded half away from zero.
int32 median_of(std::vector<int32> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t half = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[half];
    return int32(std::lround((double(values[half - 1]) + double(values[half])) / 2.0));
}

} // namespace

TTapTally::TTapTally(std::vector<int32> clicks) : fClicks(std::move(clicks)) {}

void TTapTally::Add(int32 heard)
{
    if (Done() || fClicks.empty())
        return;
    // With clicks at 0, 500 and 1000, a tap at 480 stores -20. A tap at 250 is equally far from
    // two clicks; min_element takes the first, which gives 250.
    auto nearest = std::min_element(fClicks.begin(), fClicks.end(),
        [heard](int32 a, int32 b) { return std::abs(heard - a) < std::abs(heard - b); });
    fOffsets.push_back(heard - *nearest);
}

std::vector<int32> TTapTally::Counted() const
{
    if (Count() <= kDropped)
        return {};
    return std::vector<int32>(fOffsets.begin() + kDropped, fOffsets.end());
}

int32 TTapTally::Median() const
{
    return median_of(Counted());
}

int32 TTapTally::Spread() const
{
    int32 median = Median();
    std::vector<int32> distances;
    for (int32 offset : Counted())
        distances.push_back(std::abs(offset - median));
    // Counted offsets of 40, 50 and 200 have the median 50 and the distances 10, 0 and 150, so the
    // spread is 10.
    return median_of(distances);
}
