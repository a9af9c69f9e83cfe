/*
 * Provides a song's peaks as a cache file, read back if it exists and otherwise decoded on a
 * worker thread. Start ends an earlier build before it begins another, and Build reports back
 * through the atomic state and progress.
 */
#include "host/PeakBuilder.h"

#include "host/PeakAnalysis.h"
#include "host/SongDecoder.h"
#include "player/PeakFile.h"

PeakBuilder::~PeakBuilder()
{
    Stop();
}

void PeakBuilder::Start(const std::string& songPath)
{
    std::string cachePath = PeakFile::CachePathFor(songPath);
    // A failed song is tried again; one being built or ready is left alone.
    if (songPath == fSongPath && cachePath == fCachePath && CurrentState() != kFailed)
        return;
    Stop();
    fSongPath = songPath;
    fCachePath = cachePath;
    fProgress = 0;
    if (cachePath.empty()) {
        fState = kFailed;
        return;
    }
    SongPeaks cached;
    if (PeakFile::Read(cachePath, &cached)) {
        fProgress = 100;
        fState = kReady;
        return;
    }
    fState = kBuilding;
    // Stop leaves the flag set, so it is cleared before the new worker can read it.
    fStop = false;
    fWorker = std::thread([this, songPath, cachePath] { Build(songPath, cachePath); });
}

void PeakBuilder::Stop()
{
    fStop = true;
    if (fWorker.joinable())
        fWorker.join();
    fSongPath.clear();
    fCachePath.clear();
    fState = kNone;
    fProgress = 0;
}

void PeakBuilder::Build(std::string songPath, std::string cachePath)
{
    PeakAnalysis analysis;
    auto block = [this, &analysis](const float* samples, size_t count, int32 rate,
                     int32 percent) {
        analysis.Add(samples, count, rate);
        if (percent >= 0)
            fProgress = percent;
    };
    bool decoded = SongDecoder::Decode(songPath, block, fStop);
    // A stopped build writes no file and leaves the state to Stop, which is waiting in join.
    if (fStop.load())
        return;
    bool written = decoded && PeakFile::Write(cachePath, analysis.Finish());
    fProgress = written ? 100 : fProgress.load();
    // Set last, so whoever sees kReady finds the file written.
    fState = written ? kReady : kFailed;
}
