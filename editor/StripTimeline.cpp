/*
 * Maps song times to pixel columns and back through Scale, and moves or stretches the visible part
 * of the song.
 */
#include "editor/StripTimeline.h"

#include <algorithm>
#include <cmath>

float TStripTimeline::XOf(int32 time) const
{
    return float(double(time - fStart) / Scale());
}

int32 TStripTimeline::TimeAt(float x) const
{
    return fStart + int32(std::lround(double(x) * Scale()));
}

bool TStripTimeline::Follow(int32 head)
{
    if (head >= fStart && head < fStart + int32(fSpan * kTurnAt))
        return false;
    // With start 0 and span 10000, a head at 9000 turns the page to start 8000, a tenth of the
    // width before it.
    int32 start = std::max(0, head - int32(fSpan * kLandAt));
    if (start == fStart)
        return false;
    fStart = start;
    return true;
}

bool TStripTimeline::Zoom(double factor, float x)
{
    int32 span = std::clamp(int32(std::lround(fSpan * factor)), kMinSpan, kMaxSpan);
    if (span == fSpan)
        return false;
    // Taken before fSpan changes, since TimeAt depends on the old scale.
    int32 anchor = TimeAt(x);
    fSpan = span;
    fStart = std::max(0, anchor - int32(std::lround(double(x) * Scale())));
    return true;
}
