/*
 * Passes the editor's playback commands to the player client and works out what to show of the
 * song. Commands that depend on the position or speed first take a fresh answer from the player
 * through Freshen. The display methods are const and carry the last answer on to the present time,
 * so they can run often without asking again.
 */
#include "editor/PlaybackControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/LyricsDocument.h"
#include "lyrics/LyricsTiming.h"
#include "player/Orbeat_FrontEnd.h"

namespace {


constexpr int32 kShownStep = 1000;

// The song time as the status bar shows it: minutes and seconds while it
// goes on, with hundredths while it stands.
std::string song_time_text(int32 milliseconds, bool hundredths)
{
    int32 time = std::max(0, milliseconds);
    int32 seconds = time / kShownStep;
    char text[32];
    // 83450 ms reads 01:23.45 with hundredths and 01:23 without. Minutes run on past 59, as there
    // is no field for hours.
    if (hundredths)
        snprintf(text, sizeof(text), "%02d:%02d.%02d", int(seconds / 60), int(seconds % 60),
            int(time % 1000 / 10));
    else
        snprintf(text, sizeof(text), "%02d:%02d", int(seconds / 60), int(seconds % 60));
    return text;
}

std::string rate_text(double rate)
{
    char text[16];
    snprintf(text, sizeof(text), "%.1f", rate);
    return text;
}

} // namespace

TPlaybackControl::TPlaybackControl(Orbeat_FrontEnd* player, const TLyricsDocument* document)
    : fPlayer(player), fDocument(document)
{
}

status_t TPlaybackControl::PlayPause()
{
    return fPlayer->PlayPause();
}

status_t TPlaybackControl::Stop()
{
    return fPlayer->Stop();
}

status_t TPlaybackControl::SeekBy(int32 delta)
{
    // The sum is held at 0, so jumping back 5000 from 2000 goes to the start.
    return fPlayer->SeekTo(std::max(0, Freshen() + delta));
}

status_t TPlaybackControl::ReplayFrom(int32 line)
{
    // Called for the fresh answer alone, so that Playing below does not judge by an old one.
    Freshen();
    status_t sought = fPlayer->SeekTo(replay_start(fDocument->Lines(), line, kReplayLead));
    // PlayPause toggles: called while the song plays, it would pause it.
    if (sought != B_OK || Playing())
        return sought;
    return fPlayer->PlayPause();
}

status_t TPlaybackControl::ChangeRate(int32 step)
{
    Freshen();
    double rate = fPlayer->Clock().rate;
    // Counted in whole steps, so that repeated steps land on the tenths.
    double steps = step == 0 ? 1.0 / kRateStep : std::round(rate / kRateStep) + step;
    return fPlayer->SetRate(std::clamp(steps * kRateStep, kMinRate, kMaxRate));
}

bool TPlaybackControl::ControlsTaken() const
{
    return fPlayer->ControlsState() != Orbeat_FrontEnd::Controls::kUnsupported;
}

TLangText TPlaybackControl::PlaybackText() const
{
    TLangText text;
    bool paused = fPlayer->Clock().state == kOrbeatPaused;
    if (!Playing() && !paused)
        return text;
    text.Key(paused ? "StatBarStr_Paused" : "StatBarStr_Playing")
        .Literal(song_time_text(HeardNow(), paused))
        .Key("StatBarStr_Of_Length")
        .Literal(song_time_text(fPlayer->Info().length, paused))
        .Key("StatBarStr_Speed")
        .Literal(rate_text(fPlayer->Clock().rate));
    return text;
}

int32 TPlaybackControl::SungLine() const
{
    return Playing() ? sung_line(fDocument->Lines(), HeardNow()) : -1;
}

int32 TPlaybackControl::NextChange(int32 heard) const
{
    // Strictly after heard: both 12000 and 12345 give 13000, so a refresh on a full second does
    // not ask for the same moment again.
    int32 second = (std::max(0, heard) / kShownStep + 1) * kShownStep;
    int32 tag = next_tag_time(fDocument->Lines(), heard);
    // A negative tag means none follows. With a tag at 12700, 12345 gives 12700 instead of 13000.
    return tag >= 0 ? std::min(second, tag) : second;
}

bool TPlaybackControl::Playing() const
{
    return fPlayer->Clock().state == kOrbeatPlaying;
}

int32 TPlaybackControl::Freshen()
{
    return fPlayer->HeardAt(system_time());
}

int32 TPlaybackControl::HeardNow() const
{
    return fPlayer->Clock().HeardAt(system_time());
}
