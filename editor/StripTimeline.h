#pragma once

#include <support/SupportDefs.h>

// The stretch of song time the waveform strip shows across its width: from a
// start, a span of milliseconds. The play head moves across it; once it comes
// near the right edge (or leaves the stretch) the stretch turns over a page,
// so that while a song plays only the play head's columns change between
// pages.
class TStripTimeline {
public:
    static constexpr int32 kDefaultSpan = 10000;
    static constexpr int32 kMinSpan = 2000;
    static constexpr int32 kMaxSpan = 60000;
    // The head turns the page at this part of the width and lands at the other.
    static constexpr double kTurnAt = 0.9;
    static constexpr double kLandAt = 0.1;

    int32 Start() const { return fStart; }
    int32 Span() const { return fSpan; }
    int32 End() const { return fStart + fSpan; }
    void SetWidth(float pixels) { fWidth = pixels > 1 ? pixels : 1; }
    float Width() const { return fWidth; }

    // The column of a song time, and the song time at a column's left edge.
    float XOf(int32 time) const;
    int32 TimeAt(float x) const;
    // Milliseconds per pixel.
    double Scale() const { return double(fSpan) / fWidth; }

    // Turns the page when the head is outside the part of the stretch it
    // moves in; true when the stretch moved.
    bool Follow(int32 head);
    // Zooms by factor (above 1 shows more time), within the bounds, keeping
    // the time under column x where it is; true when the span changed.
    bool Zoom(double factor, float x);

private:
    int32 fStart = 0;
    int32 fSpan = kDefaultSpan;
    float fWidth = 1;
};
