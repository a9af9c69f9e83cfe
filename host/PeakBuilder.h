#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <support/SupportDefs.h>

// Builds the peaks of the song now playing on a thread of its own, off the
// playback path, into the song's cache file; a song whose cache file reads back
// whole is not decoded again. Start, Stop and the accessors belong to the
// application's thread; the worker shares only the atomics with it.
class PeakBuilder {
public:
    enum State { kNone = 0, kBuilding = 1, kReady = 2, kFailed = 3 };

    PeakBuilder() = default;
    ~PeakBuilder();
    PeakBuilder(const PeakBuilder&) = delete;
    PeakBuilder& operator=(const PeakBuilder&) = delete;

    // Starts on the song at songPath, leaving a build of the same song going.
    void Start(const std::string& songPath);
    void Stop();

    const std::string& SongPath() const { return fSongPath; }
    const std::string& CachePath() const { return fCachePath; }
    State CurrentState() const { return State(fState.load()); }
    // How much of the song is decoded, in percent.
    int32 Progress() const { return fProgress.load(); }

private:
    void Build(std::string songPath, std::string cachePath);

    std::string fSongPath;
    std::string fCachePath;
    std::thread fWorker;
    std::atomic<bool> fStop{false};
    std::atomic<int32> fState{kNone};
    std::atomic<int32> fProgress{0};
};
