/*
 * Draws the transport line and keeps it moving without further status messages. SetStatus stores a
 * status, redraws and sets a one-shot timer; the timer's message redraws and sets the next one,
 * until the song ends, stops playing or the view leaves its window. Draw works out the position
 * afresh from the clock, so a late timer message delays the picture but adds no error.
 */
#include "host/PositionView.h"

#include <algorithm>
#include <app/Message.h>
#include <app/MessageRunner.h>
#include <cstdio>
#include <string>
#include <support/OS.h>

#include "player/OrbeatInfo.h"

namespace {

constexpr uint32 kMsgNextChange = 'Opch';

const rgb_color kBackground = {236, 236, 236, 255};
const rgb_color kText = {20, 20, 20, 255};
const rgb_color kBar = {80, 140, 80, 255};

// Seconds are cut, not rounded, and minutes run on past an hour: 61500 gives "1:01" and 3725000
// gives "62:05".
std::string format_time(int32 ms)
{
    char text[16];
    snprintf(text, sizeof(text), "%d:%02d", int(ms / 60000), int(ms / 1000 % 60));
    return text;
}

const char* state_label(int32 state)
{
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

PositionView::~PositionView() = default;

void PositionView::SetStatus(const PlayerStatus& status)
{
    fStatus = status;
    Invalidate();
    ScheduleNextChange();
}

void PositionView::MessageReceived(BMessage* message)
{
    if (message->what != kMsgNextChange) {
        BView::MessageReceived(message);
        return;
    }
    Invalidate();
    ScheduleNextChange();
}

void PositionView::DetachedFromWindow()
{
    // Dropping the runner cancels a pending message, so none is sent for a view that has left its
    // window.
    fNextChange.reset();
    BView::DetachedFromWindow();
}

BRect PositionView::BarFrame() const
{
    BRect bounds = Bounds();
    return BRect(bounds.left + 2, bounds.top + 19, bounds.right - 2, bounds.top + 27);
}

void PositionView::ScheduleNextChange()
{
    // The old timer goes first, even when no new one follows, so at most one is pending however
    // often the status changes.
    fNextChange.reset();
    if (fStatus.state != kOrbeatPlaying || Window() == nullptr)
        return;
    int32 position = fStatus.PositionAt(system_time());
    if (fStatus.length > 0 && position >= fStatus.length)
        return;
    // The shown time changes at the next whole second; the bar follows it then.
    int32 next = (position / 1000 + 1) * 1000;
    // At 61500 the next change is 62000, a wait of 500000 microseconds; with a length of 61800 it
    // is 61800, so that the last drawing shows the full bar.
    if (fStatus.length > 0)
        next = std::min(next, fStatus.length);
    bigtime_t wait = std::max<bigtime_t>(bigtime_t(next - position) * 1000, 1000);
    BMessage change(kMsgNextChange);
    fNextChange = std::make_unique<BMessageRunner>(BMessenger(this), &change, wait, 1);
}

void PositionView::Draw(BRect)
{
    BRect bounds = Bounds();
    int32 position = fStatus.PositionAt(system_time());
    SetHighColor(kText);
    std::string line = std::string(state_label(fStatus.state)) + "  " + format_time(position)
        + " / " + format_time(fStatus.length) + "  " + fStatus.song;
    DrawString(line.c_str(), BPoint(bounds.left + 2, bounds.top + 13));
    BRect bar = BarFrame();
    StrokeRect(bar);
    if (fStatus.length > 0) {
        // The frame takes a pixel on each side, hence the 2. For a bar 202 wide at 30000 of
        // 120000, done is 200 * 0.25 = 50. The test above also keeps a length of 0 out of the
        // division.
        float done = (bar.Width() - 2) * float(position) / float(fStatus.length);
        SetHighColor(kBar);
        FillRect(BRect(bar.left + 1, bar.top + 1, bar.left + 1 + done, bar.bottom - 1));
    }
}
