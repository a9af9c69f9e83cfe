#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <harness/XvfbServer.h>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <storage/Entry.h>

#include "PrivateHome.h"
#include "ThreadUsage.h"
#include "core/ExitState.h"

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

// The editor's state as after a run that showed the waveform strip, whose play
// head moves a column every few tens of milliseconds while the song plays.
bool show_strip(const std::string& home)
{
    std::string folder = home + "/TOVALI/VorlaneE";
    fs::create_directories(folder);
    TExitState state;
    state.showStrip = true;
    return state.Save(BEntry((folder + "/VorlaneE_ExitStates.arc").c_str()));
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

Rates rates_between(const bench::ThreadUsage& before, const bench::ThreadUsage& after, double seconds)
{
    return {double(after.switches - before.switches) / seconds,
        double(after.runNanoseconds - before.runNanoseconds) / 1e7 / seconds};
}

// Where the wake-ups of one run went, thread by thread, busiest first; on the
// standard error, beside the benchmark's own figures.
void print_threads(const char* run, const std::map<std::string, bench::ThreadUsage>& before,
    const std::map<std::string, bench::ThreadUsage>& after, double seconds)
{
    std::vector<std::pair<Rates, std::string>> threads;
    for (const auto& [name, usage] : after) {
        auto earlier = before.find(name);
        threads.emplace_back(rates_between(earlier == before.end() ? bench::ThreadUsage() : earlier->second,
            usage, seconds), name);
    }
    std::sort(threads.begin(), threads.end(), [](const auto& a, const auto& b) {
        return a.first.wakeupsPerSecond > b.first.wakeupsPerSecond;
    });
    fprintf(stderr, "%s, wake-ups per second and CPU %% by thread:\n", run);
    for (const auto& [rates, name] : threads) {
        if (rates.wakeupsPerSecond >= 0.5)
            fprintf(stderr, "  %-16s %7.1f %6.2f\n", name.c_str(), rates.wakeupsPerSecond, rates.cpuPercent);
    }
}

// Lets the program come to rest, then counts over the measured time.
Rates measure(const char* run, const std::vector<std::string>& arguments)
{
    pid_t pid = spawn(arguments);
    if (pid < 0)
        return {};
    std::this_thread::sleep_for(kSettle);
    auto before = bench::usage_by_thread(pid);
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    auto after = bench::usage_by_thread(pid);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    print_threads(run, before, after, seconds);
    bench::ThreadUsage total, earlier;
    for (const auto& [name, usage] : after) {
        total.switches += usage.switches;
        total.runNanoseconds += usage.runNanoseconds;
    }
    for (const auto& [name, usage] : before) {
        earlier.switches += usage.switches;
        earlier.runNanoseconds += usage.runNanoseconds;
    }
    return rates_between(earlier, total, seconds);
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
    std::string song = write_song(home);
    std::string uri = "uri=file://" + song;
    std::string noAddOns = home + "/no add-ons";
    fs::create_directories(noAddOns);
    Rates floor, alone, player, stripShown;
    for (auto _ : state) {
        floor = measure("GStreamer alone", {"/usr/bin/gst-launch-1.0", "-q", "playbin", uri,
            "audio-sink=fakesink sync=true", "video-sink=fakesink sync=true"});
        setenv("ORBEAT_ADDON_PATH", noAddOns.c_str(), 1);
        alone = measure("the player alone", {ORBEAT_PROGRAM, song});
        setenv("ORBEAT_ADDON_PATH", ORBEAT_ADDONS, 1);
        player = measure("the player with both add-ons", {ORBEAT_PROGRAM, song});
        if (!show_strip(home)) {
            state.SkipWithError("cannot write the editor's state");
            break;
        }
        stripShown = measure("the player with both add-ons, the strip shown", {ORBEAT_PROGRAM, song});
        fs::remove_all(home + "/TOVALI");
    }
    state.counters["strip_shown_wakeups_per_s"] = stripShown.wakeupsPerSecond;
    state.counters["strip_shown_wakeups_per_floor"] = stripShown.wakeupsPerSecond / floor.wakeupsPerSecond;
    state.counters["strip_shown_cpu_per_floor"] = stripShown.cpuPercent / floor.cpuPercent;
    state.counters["alone_wakeups_per_s"] = alone.wakeupsPerSecond;
    state.counters["alone_cpu_percent"] = alone.cpuPercent;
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
