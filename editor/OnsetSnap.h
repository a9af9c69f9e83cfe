#pragma once

#include <vector>
#include <support/SupportDefs.h>

class TLangText;

// Where a stamp lands when snapping is on: the nearest onset (a time where a
// sound starts) within window milliseconds either side of the time stamped.
struct TOnsetSnap {
    int32 time = 0;
    // time minus the time stamped; 0 when not snapped.
    int32 moved = 0;
    bool snapped = false;
};

// The onsets are ascending. The time itself when none lies within the window
// (or window is not positive); between two onsets equally near, the earlier.
TOnsetSnap snap_to_onset(const std::vector<int32>& onsets, int32 time, int32 window);

// The stamp at time as the user's snapping option takes it (gExitState): off,
// or without onsets, the time as it is.
TOnsetSnap snap_stamp(const std::vector<int32>* onsets, int32 time);

// Appends to a stamp's status text by how much snapping moved it; nothing
// when it did not move it.
void add_snap_text(TLangText* text, const TOnsetSnap& snap);
