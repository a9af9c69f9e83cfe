/*
 * Draws one line of text and a progress bar from its own copy of the last status. SetStatus only
 * stores the copy and asks for a redraw, so the time moves on only as often as it is called.
 */
#include "host/PositionView.h"

#include <cstdio>
#include <string>

namespace {

const rgb_color kBackground = {236, 236, 236, 255};
const rgb_color kText = {20, 20, 20, 255};
const rgb_color kBar = {80, 140, 80, 255};

std::string format_time(int32 ms)
{
    char text[16];
    snprintf(text, sizeof(text), "%d:%02d", int(ms / 60000), int(ms / 1000 % 60));
    // Rounds down to whole seconds: 65999 ms shows as "1:05".
    return text;
}

const char* state_label(int32 state)
{
    // The values of Playback::State, with stopped for anything else.
    switch (state) {
    case 1:
        return "Playing";
    case 2:
        return "Paused";
    default:
        return "Stopped";
    }
}

} // namespace

PositionView::PositionView(BRect frame)
    : BView(frame, "Position", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW)
{
    SetViewColor(kBackground);
}

void PositionView::SetStatus(const PlayerStatus& status)
{
    fStatus = status;
    Invalidate();
}

void PositionView::Draw(BRect)
{
    BRect bounds = Bounds();
    SetHighColor(kText);
    std::string line = std::string(state_label(fStatus.state)) + "  "
        + format_time(fStatus.position) + " / " + format_time(fStatus.length) + "  "
        + fStatus.song;
    DrawString(line.c_str(), BPoint(bounds.left + 2, bounds.top + 13));
    BRect bar(bounds.left + 2, bounds.top + 19, bounds.right - 2, bounds.top + 27);
    StrokeRect(bar);
    if (fStatus.length > 0) {
        // The 2 leaves room for the frame on both sides: a bar 402 wide at 60000 of 240000 ms
        // fills 100, and at the end the fill stops just inside the frame.
        float done = (bar.Width() - 2) * float(fStatus.position) / float(fStatus.length);
        SetHighColor(kBar);
        FillRect(BRect(bar.left + 1, bar.top + 1, bar.left + 1 + done, bar.bottom - 1));
    }
}
