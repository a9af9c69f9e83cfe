#pragma once

#include <interface/View.h>
#include <memory>

#include "host/PlayerStatus.h"

class BMessageRunner;

// The transport line: state, time into the song and its length, the song's
// title, and a bar that fills as the song plays. While the song plays the view
// carries the position forward itself and draws again only when the time it
// shows changes, once a second, the bar with it; otherwise it draws only when
// the status changes.
class PositionView : public BView {
public:
    explicit PositionView(BRect frame);
    ~PositionView() override;

    void SetStatus(const PlayerStatus& status);
    void Draw(BRect updateRect) override;
    void MessageReceived(BMessage* message) override;
    void DetachedFromWindow() override;

private:
    BRect BarFrame() const;
    // Asks for the next drawing at the next change the view would show.
    void ScheduleNextChange();

    PlayerStatus fStatus;
    std::unique_ptr<BMessageRunner> fNextChange;
};
