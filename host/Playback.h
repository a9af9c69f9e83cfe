#pragma once

#include <app/Messenger.h>
#include <atomic>
#include <string>
#include <support/SupportDefs.h>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

// Plays one song at a time through a GStreamer playbin. The position it reports
// is the pipeline's own position query, so it is what the user hears: the sink
// holds each buffer back by the output's latency and the query subtracts that
// same latency from the clock, so nothing more is to be taken off it. Without
// an audio output (or with ORBEAT_AUDIO=none) the sound goes to a sink that
// keeps to the clock and discards it, so positions still advance in real time.
class Playback {
public:
    enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };

    Playback();
    // Plays through audioSink (a floating reference, taken) in place of the
    // desktop's output.
    explicit Playback(GstElement* audioSink);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Loads the song, paused at its start, and leaves it to preroll on the
    // pipeline's own threads: false only when it cannot even begin to. Until
    // it is ready its position and length are 0; the watcher hears when it is
    // ready, and when it has failed. A song at another rate than 1 starts from
    // a seek that sets it, which waits for the preroll.
    bool Open(const std::string& path);
    // Whether the song opened last has prerolled.
    bool IsReady() const { return fReady; }
    // Starts playing without waiting for the song to be ready.
    bool Play();
    bool Pause();
    void Stop();
    bool Seek(int32 milliseconds);
    // Plays at rate times the song's speed with the pitch kept; the song's own
    // time goes on being what Position reports. Without a song the rate is kept
    // for the next one. False for a rate outside kMinRate to kMaxRate, or other
    // than 1 when the pitch-keeping element is missing.
    bool SetRate(double rate);
    double Rate() const { return fRate; }

    // Milliseconds into the song; 0 when stopped or unknown.
    int32 Position() const;
    int32 Length() const;
    State CurrentState() const { return fState; }
    const std::string& Path() const { return fPath; }
    // Whether the sound goes to the discarding sink.
    bool IsSilent() const { return fSilent; }
    // The output the sound goes to as the player names it: the sink's factory,
    // and its device after a colon when it names one ("alsasink:hw:1").
    std::string OutputName() const;

    static constexpr double kMinRate = 0.25;
    static constexpr double kMaxRate = 4.0;

    // Handles what the pipeline reported since the last call; true when the song
    // has reached its end.
    bool PollEnded();
    // Has a message ended sent to target when the song reaches its end or
    // fails (with kFailedField true when it failed before it was ready), and
    // ready when the song opened last is ready, from the pipeline's own
    // threads, so that nobody needs to ask in between.
    void Watch(const BMessenger& target, uint32 ended, uint32 ready);
    static constexpr const char* kFailedField = "failed";

private:
    void Build(GstElement* audioSink);
    bool ChangeState(int gstState);
    // Waits for a change of state under way, such as the preroll of a song.
    void WaitForState();
    // A flushing seek to the song time that also sets the rate, waited for
    // unless wait is false.
    bool SeekAt(int32 milliseconds, double rate, bool wait = true);
    int32 QueryLength() const;
    void BusMessage(GstMessage* message);
    void Notify(uint32 what, bool failed = false);

    GstElement* fPipeline = nullptr;
    std::string fPath;
    State fState = kStopped;
    bool fSilent = true;
    bool fKeepsPitch = false;
    // The song's length, known once it was asked at the normal rate (the
    // tempo element answers in stretched time at another one).
    mutable int32 fLength = 0;
    double fRate = 1.0;
    BMessenger fTarget;
    uint32 fEndedWhat = 0;
    uint32 fReadyWhat = 0;
    // Set on the pipeline's thread as the end is reported, before the bus has
    // queued the message, so that a notice handled at once still sees it.
    std::atomic<bool> fEndSeen{false};
    // From Open until the song has prerolled or failed.
    std::atomic<bool> fOpening{false};
    std::atomic<bool> fReady{false};
};
