#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <harness/XvfbServer.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "PrivateHome.h"
#include "ThreadUsage.h"

extern char** environ;

// Wake-ups and processor time of the player with both add-ons, its editor
// window open and nothing touched, while a song plays into the discarding
// sink, against GStreamer's own player of the same file into a synchronised
// discarding sink: the least any player of that file costs. Both run on an
// Xvfb of their own, one after the other in each iteration, and are measured
// from the kernel's counts of every thread of the process.
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kSongSeconds = 120;
constexpr milliseconds kSettle{2500};
constexpr milliseconds kMeasured{4000};

// A WAV song of a quiet tone as on a CD, long enough to outlast every
// measurement.
std::string write_song(const std::string& folder)
{
    constexpr uint32_t kRate = 44100;
    constexpr uint16_t kChannels = 2;
    const uint32_t samples = kRate * kSongSeconds * kChannels;
    std::string path = folder + "/idle song.wav";
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(kChannels);
    u32(kRate);
    u32(kRate * kChannels * 2);
    u16(kChannels * 2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    std::vector<int16_t> wave(samples);
    for (uint32_t i = 0; i < samples; i++)
        wave[i] = int16_t((i / 50) % 2 == 0 ? 300 : -300);
    out.write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size() * 2));
    return path;
}

pid_t spawn(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

struct Rates {
    double wakeupsPerSecond = 0;
    double cpuPercent = 0;
};

// Lets the program come to rest, then counts over the measured time.
Rates measure(const std::vector<std::string>& arguments)
{
    pid_t pid = spawn(arguments);
    if (pid < 0)
        return {};
    std::this_thread::sleep_for(kSettle);
    bench::ThreadUsage before = bench::usage_of(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    bench::ThreadUsage after = bench::usage_of(pid);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return {double(after.switches - before.switches) / seconds,
        double(after.runNanoseconds - before.runNanoseconds) / 1e7 / seconds};
}

void BM_IdleWhilePlaying(benchmark::State& state)
{
    std::string home = bench::use_private_home("bench_idle");
    kit::harness::XvfbServer xvfb;
    if (!xvfb.IsRunning()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    // Without the add-ons the player would be measured alone.
    for (const char* addOn : {"/gen_VorlaneE.so", "/gen_VorlaneD.so"}) {
        if (!fs::exists(std::string(ORBEAT_ADDONS) + addOn)) {
            state.SkipWithError("the add-ons are not built");
            return;
        }
    }
    unsetenv("KIT_DISPLAY");
    setenv("ORBEAT_AUDIO", "none", 1);
    setenv("ORBEAT_ADDON_PATH", ORBEAT_ADDONS, 1);
    std::string song = write_song(home);
    std::string uri = "uri=file://" + song;
    Rates floor, player;
    for (auto _ : state) {
        floor = measure({"/usr/bin/gst-launch-1.0", "-q", "playbin", uri,
            "audio-sink=fakesink sync=true", "video-sink=fakesink sync=true"});
        player = measure({ORBEAT_PROGRAM, song});
    }
    state.counters["floor_wakeups_per_s"] = floor.wakeupsPerSecond;
    state.counters["player_wakeups_per_s"] = player.wakeupsPerSecond;
    state.counters["wakeups_per_floor"] = player.wakeupsPerSecond / floor.wakeupsPerSecond;
    state.counters["floor_cpu_percent"] = floor.cpuPercent;
    state.counters["player_cpu_percent"] = player.cpuPercent;
    state.counters["cpu_per_floor"] = player.cpuPercent / floor.cpuPercent;
    fs::remove_all(home);
}

} // namespace

BENCHMARK(BM_IdleWhilePlaying)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
