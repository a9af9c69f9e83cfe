#pragma once

#include <string>
#include <support/SupportDefs.h>

#include "editor/LangText.h"
#include "editor/RefreshSource.h"

class Orbeat_FrontEnd;
class TLyricsDocument;

// The player's controls as the editor offers them: play and pause, stop, jumps
// back and forth, replaying a line and the speed, each through the player
// client; and what the editor shows of playback: the position, the song's
// length and the speed while a song plays, and the line being sung, with the
// song time at which either next changes.
class TPlaybackControl : public TRefreshSource {
public:
    TPlaybackControl(Orbeat_FrontEnd* player, const TLyricsDocument* document);

    status_t PlayPause();
    status_t Stop();
    // From the song time heard now; never before the song's start.
    status_t SeekBy(int32 delta);
    // Seeks to kReplayLead before the line's tag (or, when it has none, the tag
    // of the nearest line above with one) and plays.
    status_t ReplayFrom(int32 line);
    // One kRateStep slower (step < 0) or faster (step > 0), within kMinRate to
    // kMaxRate; the normal speed for step 0.
    status_t ChangeRate(int32 step);

    // False once the player has answered that it knows no controls.
    bool ControlsTaken() const;
    // While a song plays, its position and its length in whole seconds and the
    // speed; while it is paused, the same with hundredths; else empty.
    TLangText PlaybackText() const;
    // The line sung now, or -1 while no song plays or no tag has passed.
    int32 SungLine() const;
    // The next whole second or the next tag, whichever comes first.
    int32 NextChange(int32 heard) const override;

    static constexpr int32 kReplayLead = 3000;
    static constexpr double kRateStep = 0.1;
    static constexpr double kMinRate = 0.5;
    static constexpr double kMaxRate = 1.5;

private:
    bool Playing() const;
    // The song time heard now, from the player's last answer carried on.
    int32 HeardNow() const;
    // The same from an answer taken now: a command goes from where the song is,
    // even when someone else moved it since the last answer.
    int32 Freshen();

    Orbeat_FrontEnd* fPlayer;
    const TLyricsDocument* fDocument;
};
