/*
 * Swaps the click track into the playback and later brings the user's song back from the path,
 * position, state and rate saved at the first Start. End serves both as the normal finish and as
 * the undo of a Start that failed partway.
 */
#include "host/ClickSession.h"

#include <filesystem>
#include <system_error>

#include "host/ClickTrack.h"

bool ClickSession::Start(Playback& playback, const std::string& folder, std::vector<int32>* times)
{
    // On a repeated Start the playback already holds the click track, so saving again would lose
    // the song to restore.
    if (!fActive) {
        fSong = playback.Path();
        fPosition = playback.Position();
        fState = playback.CurrentState();
        fRate = playback.Rate();
        if (fState == Playback::kPlaying)
            playback.Pause();
        fActive = true;
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string track = folder + "/" + click_track::kFileName;
    if (!click_track::write(track) || !playback.SetRate(1.0) || !playback.Open(track)
        || !playback.Play()) {
        End(playback);
        return false;
    }
    *times = click_track::click_times();
    return true;
}

void ClickSession::End(Playback& playback)
{
    if (!fActive)
        return;
    fActive = false;
    playback.SetRate(fRate);
    if (fSong.empty() || !playback.Open(fSong)) {
        playback.Stop();
        return;
    }
    if (fState == Playback::kStopped)
        playback.Stop();
    else
        playback.Seek(fPosition);
}
