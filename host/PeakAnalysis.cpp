/*
 * Reduces a stream of sample blocks to one low and one high byte per interval, and lists the times
 * where sounds start. Add runs each block through the peak loop and then through DetectOnsets; the
 * first block fixes the rate and sets up the detector. Blocks may be cut anywhere, as unfinished
 * intervals, averages and hops carry over to the next call. Finish closes the last interval and
 * moves the result out, so it comes once, after the last block.
 */
#include "host/PeakAnalysis.h"

#include <aubio/aubio.h>
#include <algorithm>
#include <cmath>

namespace {

// Sounds start in the band below about 5 kHz as clearly as in the whole, and
// the analysis (a phase for each bin of each window) costs in proportion to
// the rate: so it looks at the samples averaged down to about 11 kHz, about
// every 6 milliseconds, over a window twice as long.
constexpr int32 kOnsetRate = 11025;
constexpr uint_t kOnsetHop = 64;

// Rounds to the nearest whole stride: 44100 gives 4 and 48000 also 4, so the detector then runs at
// 12000. Rates below 5513 would round to 0, hence the minimum of 1.
uint_t onset_stride(int32 rate)
{
    return uint_t(std::max<int32>(1, (rate + kOnsetRate / 2) / kOnsetRate));
}

// Rounds outwards so that a stored peak is never narrower than the sound: 0.5 becomes 63.5, stored
// as 64 for a high and 63 for a low. Clamping first keeps the result within int8.
int8 scaled(float value, bool up)
{
    float scaled = std::clamp(value, -1.0f, 1.0f) * 127.0f;
    return int8(up ? std::ceil(scaled) : std::floor(scaled));
}

} // namespace

struct PeakAnalysis::Onsets {
    aubio_onset_t* detector = nullptr;
    fvec_t* hop = nullptr;
    fvec_t* found = nullptr;
    uint_t filled = 0;
    uint_t stride = 1;
    uint_t summed = 0;
    float sum = 0;

    ~Onsets()
    {
        if (detector != nullptr)
            del_aubio_onset(detector);
        if (hop != nullptr)
            del_fvec(hop);
        if (found != nullptr)
            del_fvec(found);
    }
};

PeakAnalysis::PeakAnalysis() = default;
PeakAnalysis::~PeakAnalysis() = default;

void PeakAnalysis::Add(const float* samples, size_t count, int32 rate)
{
    if (fRate == 0) {
        fRate = rate;
        fPeakEnd = PeakEnd();
        StartOnsets(rate);
    }
    for (size_t i = 0; i < count; i++) {
        float sample = samples[i];
        if (fInPeak == 0) {
            fLowest = sample;
            fHighest = sample;
        } else {
            fLowest = std::min(fLowest, sample);
            fHighest = std::max(fHighest, sample);
        }
        fInPeak++;
        // A peak ends at the sample where its 10 milliseconds end, so that
        // rates not divisible by 100 do not drift.
        if (++fSamples >= fPeakEnd) {
            AddPeak(fLowest, fHighest);
            // Must follow AddPeak, since PeakEnd counts the peaks already stored.
            fPeakEnd = PeakEnd();
            fInPeak = 0;
        }
    }
    DetectOnsets(samples, count);
}

SongPeaks PeakAnalysis::Finish()
{
    if (fInPeak > 0)
        AddPeak(fLowest, fHighest);
    fInPeak = 0;
    // Taken after the last partial peak is added, so that onsets within it are kept.
    int32 length = fPeaks.LengthMs();
    auto& onsets = fPeaks.onsets;
    onsets.erase(std::remove_if(onsets.begin(), onsets.end(),
                     [length](int32 onset) { return onset < 0 || onset >= length; }),
        onsets.end());
    onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
    return std::move(fPeaks);
}

uint64 PeakAnalysis::PeakEnd() const
{
    // Computed from the start of the song each time: at 11025 Hz the 10 millisecond peaks end at
    // samples 110, 220, 330 and 441, so the rounding never adds up.
    return (uint64(fPeaks.mins.size()) + 1) * uint64(fRate) * SongPeaks::kIntervalMs / 1000;
}

void PeakAnalysis::AddPeak(float lowest, float highest)
{
    fPeaks.mins.push_back(scaled(lowest, false));
    fPeaks.maxs.push_back(scaled(highest, true));
}

void PeakAnalysis::StartOnsets(int32 rate)
{
    fOnsets = std::make_unique<Onsets>();
    fOnsets->stride = onset_stride(rate);
    // The detector is told the reduced rate, so the times it reports are milliseconds of the song.
    fOnsets->detector = new_aubio_onset("hfc", 2 * kOnsetHop, kOnsetHop,
        uint_t(rate) / fOnsets->stride);
    fOnsets->hop = new_fvec(kOnsetHop);
    fOnsets->found = new_fvec(1);
    // Without a complete detector the peaks are still built, just with no onsets.
    if (fOnsets->detector == nullptr || fOnsets->hop == nullptr || fOnsets->found == nullptr) {
        fOnsets.reset();
        return;
    }
    aubio_onset_set_minioi_ms(fOnsets->detector, 50);
    aubio_onset_set_silence(fOnsets->detector, -50);
}

void PeakAnalysis::DetectOnsets(const float* samples, size_t count)
{
    if (fOnsets == nullptr)
        return;
    Onsets& onsets = *fOnsets;
    fvec_t* hop = onsets.hop;
    for (size_t i = 0; i < count; i++) {
        onsets.sum += samples[i];
        if (++onsets.summed < onsets.stride)
            continue;
        // One averaged sample per stride: at 44100 Hz a hop of 64 takes in 256 input samples.
        hop->data[onsets.filled++] = onsets.sum / float(onsets.stride);
        onsets.sum = 0;
        onsets.summed = 0;
        if (onsets.filled < hop->length)
            continue;
        onsets.filled = 0;
        aubio_onset_do(onsets.detector, hop, onsets.found);
        if (onsets.found->data[0] != 0) {
            int32 at = int32(std::lround(aubio_onset_get_last_ms(onsets.detector)));
            if (fPeaks.onsets.empty() || at > fPeaks.onsets.back())
                fPeaks.onsets.push_back(at);
        }
    }
}
