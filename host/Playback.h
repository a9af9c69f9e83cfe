#pragma once

#include <app/Messenger.h>
#include <string>
#include <support/SupportDefs.h>

typedef struct _GstElement GstElement;

// Plays one song at a time through a GStreamer playbin. The position it reports
// is the pipeline's own position query, so it is what the user hears. Without an
// audio output (or with ORBEAT_AUDIO=none) the sound goes to a sink that keeps
// to the clock and discards it, so positions still advance in real time.
class Playback {
public:
    enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

    Playback();
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Loads the song, paused at its start; false when it cannot be played.
    bool Open(const std::string& path);
    bool Play();
    bool Pause();
    void Stop();
    bool Seek(int32 milliseconds);

    // Milliseconds into the song; 0 when stopped or unknown.
    int32 Position() const;
    int32 Length() const;
    State CurrentState() const { return fState; }
    const std::string& Path() const { return fPath; }
    // Whether the sound goes to the discarding sink.
    bool IsSilent() const { return fSilent; }

    // Handles what the pipeline reported since the last call; true when the song
    // has reached its end.
    bool PollEnded();
    // Has a message what sent to target when the song reaches its end or fails,
    // from the pipeline's own thread, so that nobody needs to ask in between.
    void WatchEnd(const BMessenger& target, uint32 what);

private:
    bool ChangeState(int gstState);
    void EndReached() const;

    GstElement* fPipeline = nullptr;
    std::string fPath;
    State fState = kStopped;
    bool fSilent = true;
    BMessenger fEndTarget;
    uint32 fEndWhat = 0;
};
