#pragma once

#include <interface/View.h>

#include "host/PlayerStatus.h"

// The transport line: state, time into the song and its length, the song's
// title, and a bar that fills as the song plays.
class PositionView : public BView {
public:
    explicit PositionView(BRect frame);

    void SetStatus(const PlayerStatus& status);
    void Draw(BRect updateRect) override;

private:
    PlayerStatus fStatus;
};
