#pragma once

#include <memory>
#include <vector>

#include "player/SongPeaks.h"

struct _aubio_onset_t;

// Turns decoded mono samples into a song's peaks (lowest and highest of each
// 10 milliseconds) and, with aubio, the times where sounds start.
class PeakAnalysis {
public:
    PeakAnalysis();
    ~PeakAnalysis();
    PeakAnalysis(const PeakAnalysis&) = delete;
    PeakAnalysis& operator=(const PeakAnalysis&) = delete;

    // Samples in order; the rate must stay that of the first block.
    void Add(const float* samples, size_t count, int32 rate);
    // The peaks so far, the last partial 10 milliseconds included.
    SongPeaks Finish();

private:
    uint64 PeakEnd() const;
    void AddPeak(float lowest, float highest);
    void StartOnsets(int32 rate);
    void DetectOnsets(const float* samples, size_t count);

    SongPeaks fPeaks;
    int32 fRate = 0;
    uint64 fSamples = 0;
    uint64 fPeakEnd = 0;
    size_t fInPeak = 0;
    float fLowest = 0;
    float fHighest = 0;
    struct Onsets;
    std::unique_ptr<Onsets> fOnsets;
};
