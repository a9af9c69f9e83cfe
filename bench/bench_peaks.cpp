// The song's peaks as the host builds them for the editor's strip:
// - peaks and sound starts of a 5-minute song (Ogg Vorbis, 44.1 kHz stereo), in
//   the time of a bare GStreamer decode of the same file into a discarding sink
//   (goal: at most 1.5 s, and at most 1.2 times the bare decode; the ratio of
//   medians is printed), with the size of its cache file (goal: at most 250 KB);
// - where sounds start against where the sung demo's lines are known to start:
//   the 50th and 90th percentiles of the distance from each line's start to the
//   nearest start found (goal: p90 at most 30 ms).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gst/gst.h>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include "Comparison.h"
#include "PrivateHome.h"

#include "host/PeakAnalysis.h"
#include "host/SongDecoder.h"
#include "host/SungDemo.h"
#include "host/WavFile.h"
#include "player/PeakFile.h"

namespace {

constexpr int32 kRate = 44100;
constexpr int32 kSeconds = 300;

// Encodes the WAV file into an Ogg Vorbis stereo song, as songs come.
bool encode(const std::string& wav, const std::string& song)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_parse_launch("filesrc name=in ! wavparse ! audioconvert "
        "! audio/x-raw,channels=2 ! vorbisenc ! oggmux ! filesink name=out", nullptr);
    if (pipeline == nullptr)
        return false;
    GstElement* in = gst_bin_get_by_name(GST_BIN(pipeline), "in");
    GstElement* out = gst_bin_get_by_name(GST_BIN(pipeline), "out");
    g_object_set(in, "location", wav.c_str(), nullptr);
    g_object_set(out, "location", song.c_str(), nullptr);
    gst_object_unref(in);
    gst_object_unref(out);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* end = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    bool encoded = GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    gst_message_unref(end);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return encoded;
}

// A beat every half second over a quiet noise, made once.
const std::string& five_minute_song()
{
    static const std::string path = [] {
        std::string folder = bench::use_private_home("bench_peaks");
        std::string wav = folder + "/five minutes.wav";
        std::string song = folder + "/five minutes.ogg";
        std::vector<float> samples(size_t(kRate) * kSeconds);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
        for (size_t i = 0; i < samples.size(); i++) {
            size_t inBeat = i % (kRate / 2);
            float beat = inBeat < 2000 ? 0.6f * float(std::sin(i * 0.06)) : 0.0f;
            samples[i] = noise(random) + beat;
        }
        if (!wav_file::write(wav, kRate, samples) || !encode(wav, song))
            std::abort();
        return song;
    }();
    return path;
}

SongPeaks peaks_of(const std::string& path)
{
    PeakAnalysis analysis;
    std::atomic<bool> stop{false};
    SongDecoder::Decode(path,
        [&analysis](const float* samples, size_t count, int32 rate, int32) {
            analysis.Add(samples, count, rate);
        },
        stop);
    return analysis.Finish();
}

void BM_PeaksOfFiveMinutes(benchmark::State& state)
{
    const std::string& song = five_minute_song();
    size_t cacheBytes = 0;
    for (auto _ : state) {
        SongPeaks peaks = peaks_of(song);
        cacheBytes = PeakFile::Flatten(peaks).size();
        benchmark::DoNotOptimize(peaks.mins.data());
    }
    state.counters["cache_KB"] = double(cacheBytes) / 1000.0;
}
BENCHMARK(BM_PeaksOfFiveMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same file decoded and converted, then thrown away: the floor.
void BM_BareDecodeOfFiveMinutes(benchmark::State& state)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    gchar* uri = gst_filename_to_uri(five_minute_song().c_str(), nullptr);
    std::string description = std::string("uridecodebin uri=\"") + uri
        + "\" ! audioconvert ! fakesink sync=false";
    g_free(uri);
    for (auto _ : state) {
        GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* end = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
            GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        gst_message_unref(end);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
}
BENCHMARK(BM_BareDecodeOfFiveMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

bench::Comparison sPeaksAgainstDecode("BM_PeaksOfFiveMinutes/iterations:3/real_time",
    "BM_BareDecodeOfFiveMinutes/iterations:3/real_time");

void BM_OnsetErrorOfSungDemo(benchmark::State& state)
{
    std::vector<double> errors;
    for (auto _ : state) {
        SongPeaks peaks = peaks_of(BENCH_SUNG_DEMO);
        errors.clear();
        for (int32 start : sung_demo::line_times()) {
            int32 nearest = INT32_MAX;
            for (int32 onset : peaks.onsets)
                nearest = std::min(nearest, std::abs(onset - start));
            errors.push_back(nearest);
        }
    }
    std::sort(errors.begin(), errors.end());
    auto at = [&errors](double fraction) {
        return errors[std::min(errors.size() - 1, size_t(fraction * double(errors.size() - 1) + 0.5))];
    };
    state.counters["error_p50_ms"] = at(0.50);
    state.counters["error_p90_ms"] = at(0.90);
}
BENCHMARK(BM_OnsetErrorOfSungDemo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
