#include "host/PeakAnalysis.h"

#include <aubio/aubio.h>
#include <algorithm>
#include <cmath>

namespace {

// About 6 milliseconds between onset analyses at the usual rates, with a
// window four times as long.
uint_t onset_hop(int32 rate)
{
    return rate > 32000 ? 256 : 128;
}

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
        if (++fSamples >= PeakEnd()) {
            AddPeak(fLowest, fHighest);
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
    return (uint64(fPeaks.mins.size()) + 1) * uint64(fRate) * SongPeaks::kIntervalMs / 1000;
}

void PeakAnalysis::AddPeak(float lowest, float highest)
{
    fPeaks.mins.push_back(scaled(lowest, false));
    fPeaks.maxs.push_back(scaled(highest, true));
}

void PeakAnalysis::StartOnsets(int32 rate)
{
    uint_t hop = onset_hop(rate);
    fOnsets = std::make_unique<Onsets>();
    fOnsets->detector = new_aubio_onset("hfc", 4 * hop, hop, uint_t(rate));
    fOnsets->hop = new_fvec(hop);
    fOnsets->found = new_fvec(1);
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
    fvec_t* hop = fOnsets->hop;
    for (size_t i = 0; i < count; i++) {
        hop->data[fOnsets->filled++] = samples[i];
        if (fOnsets->filled < hop->length)
            continue;
        fOnsets->filled = 0;
        aubio_onset_do(fOnsets->detector, hop, fOnsets->found);
        if (fOnsets->found->data[0] != 0) {
            int32 at = int32(std::lround(aubio_onset_get_last_ms(fOnsets->detector)));
            if (fPeaks.onsets.empty() || at > fPeaks.onsets.back())
                fPeaks.onsets.push_back(at);
        }
    }
}
