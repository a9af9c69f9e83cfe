#include <gtest/gtest.h>
#include <vector>

#include "plugin/TapTally.h"

TEST(TapTally, TheMedianAndSpreadOfTheTapsAfterTheFirstTwoFromTheirNearestClicks)
{
    // Clicks every second; each tap lands by its nearest click.
    std::vector<int32> clicks;
    for (int32 i = 0; i < 14; i++)
        clicks.push_back(1000 + i * 1000);
    struct Case {
        const char* what;
        std::vector<int32> offsets;  // of the taps from their clicks, in order
        int32 median;
        int32 spread;
    } const cases[] = {
        {"the first two do not count; the median between the middle two",
            {400, 380, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 45, 25},
        {"early taps", {0, 0, -30, -20, -40, -30, -30, -25, -35, -30, -30, -30}, -30, 0},
        {"a stray tap does not sway them", {0, 0, 20, 20, 20, 20, 20, 20, 20, 20, 20, 480}, 20, 0},
    };
    for (const Case& c : cases) {
        TTapTally tally(clicks);
        for (size_t i = 0; i < c.offsets.size(); i++)
            tally.Add(clicks[i] + c.offsets[i]);
        ASSERT_TRUE(tally.Done()) << c.what;
        EXPECT_EQ(tally.Median(), c.median) << c.what;
        EXPECT_EQ(tally.Spread(), c.spread) << c.what;
        // Taps after the last that counts change nothing.
        tally.Add(clicks[12] + 300);
        EXPECT_EQ(tally.Count(), TTapTally::kTaps) << c.what;
        EXPECT_EQ(tally.Median(), c.median) << c.what;
    }
}
