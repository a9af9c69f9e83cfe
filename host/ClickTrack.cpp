/*
 * Works out the click times from the header's constants and renders them to a sound file. Both the
 * editor's times and the rendered clicks come from click_times(), so they agree.
 */
#include "host/ClickTrack.h"

#include <cmath>

#include "host/WavFile.h"

namespace click_track {

std::vector<int32> click_times()
{
    std::vector<int32> times;
    for (int32 i = 0; i < kCount; i++)
        times.push_back(kFirstClickMs + i * kSpacingMs);
    return times;
}

bool write(const std::string& path)
{
    // With the present constants: 1500 + 15 * 700 + 1500 = 13500 ms, which is 297675 samples.
    int32 lengthMs = kFirstClickMs + (kCount - 1) * kSpacingMs + kTailMs;
    std::vector<float> samples(size_t(int64(lengthMs) * kSampleRate / 1000), 0.0f);
    // Whole samples only: 15 ms gives 330.
    int32 clickSamples = kClickMs * kSampleRate / 1000;
    for (int32 start : click_times()) {
        size_t first = size_t(int64(start) * kSampleRate / 1000);
        // A high tone that dies away at once: heard as a click, its start sharp.
        for (int32 i = 0; i < clickSamples && first + size_t(i) < samples.size(); i++) {
            double fade = 1.0 - double(i) / clickSamples;
            samples[first + size_t(i)]
                = float(0.6 * fade * std::sin(2 * M_PI * 2000.0 * i / kSampleRate));
        }
    }
    return wav_file::write(path, kSampleRate, samples);
}

} // namespace click_track
