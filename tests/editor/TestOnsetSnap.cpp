#include "editor/OnsetSnap.h"

#include <gtest/gtest.h>

namespace {

TEST(OnsetSnap, AStampMovesToTheNearestOnsetWithinTheWindowOnly)
{
    const std::vector<int32> onsets = {1000, 1200, 5000};
    struct Case {
        int32 time;
        int32 window;
        int32 landed;
    } const cases[] = {
        {1080, 120, 1000},   // the nearer of two within the window
        {1130, 120, 1200},
        {1100, 120, 1000},   // equally near: the earlier
        {880, 120, 1000},    // at the window's edge
        {879, 120, 879},     // just outside it
        {1000, 120, 1000},   // on an onset
        {4999, 120, 5000},   // after the last but one, before the last
        {9000, 120, 9000},   // past the last
        {0, 120, 0},         // before the first
        {1080, 0, 1080},     // no window
    };
    for (const Case& c : cases) {
        TOnsetSnap snap = snap_to_onset(onsets, c.time, c.window);
        EXPECT_EQ(snap.time, c.landed) << c.time << " within " << c.window;
        EXPECT_EQ(snap.moved, c.landed - c.time) << c.time;
        EXPECT_EQ(snap.snapped, c.landed != c.time || c.time == 1000) << c.time;
    }
    EXPECT_FALSE(snap_to_onset({}, 1000, 120).snapped);
}

} // namespace
