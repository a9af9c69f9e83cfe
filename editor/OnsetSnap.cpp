/*
 * Moves a stamped time to the nearest onset within a window and words the shift for the status
 * text.
 */
#include "editor/OnsetSnap.h"

#include <algorithm>
#include <cstdlib>

#include "editor/LangText.h"
#include "core/ExitState.h"
#include "core/VorlaneShared.h"

TOnsetSnap snap_to_onset(const std::vector<int32>& onsets, int32 time, int32 window)
{
    TOnsetSnap snap{time, 0, false};
    if (window <= 0 || onsets.empty())
        return snap;
    // The first onset at or after time; only this one and the one before it can be nearest.
    auto after = std::lower_bound(onsets.begin(), onsets.end(), time);
    // One more than the window, so that an onset exactly window away still counts; 64 bits hold it
    // for the largest window too.
    int64 best = int64(window) + 1;
    int32 nearest = time;
    if (after != onsets.begin() && int64(time) - *std::prev(after) < best) {
        nearest = *std::prev(after);
        best = int64(time) - nearest;
    }
    // Strictly nearer, so a tie stays with the earlier: 1000 between 900 and 1100 goes to 900,
    // moved -100.
    if (after != onsets.end() && int64(*after) - time < best) {
        nearest = *after;
        best = int64(nearest) - time;
    }
    if (best > window)
        return snap;
    return {nearest, nearest - time, true};
}

TOnsetSnap snap_stamp(const std::vector<int32>* onsets, int32 time)
{
    if (onsets == nullptr || gExitState == nullptr || !gExitState->snapToOnsets)
        return {time, 0, false};
    return snap_to_onset(*onsets, time, gExitState->snapWindow);
}

void add_snap_text(TLangText* text, const TOnsetSnap& snap)
{
    if (snap.moved == 0)
        return;
    // A negative number brings its own sign.
    text->Key("StatBarStr_Snapped_1")
        .Literal(snap.moved > 0 ? "+" + std::to_string(snap.moved) : std::to_string(snap.moved))
        .Key("StatBarStr_Snapped_2");
}
