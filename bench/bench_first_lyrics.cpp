#include <benchmark/benchmark.h>

#include "Comparison.h"
#include "PrivateHome.h"

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "host/DemoSong.h"

extern char** environ;

// A fresh process of the player with the editor, at the editor's first run (no
// settings yet) with a song playing that has lyrics beside it, until the
// editor window shows those lyrics; beside the smallest program of the
// platform that shows one window of the editor's size, until its first frame.
namespace {

namespace fs = std::filesystem;

bool run_child(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstLyrics(benchmark::State& state)
{
    std::string home = bench::use_private_home("bench_first_lyrics");
    demo_song::write(home);
    std::string song = home + "/" + demo_song::kFileName;
    for (auto _ : state) {
        state.PauseTiming();
        // Every start is the editor's first.
        fs::remove_all(home + "/TOVALI");
        state.ResumeTiming();
        if (!run_child({FIRST_LYRICS_CHILD, "editor", song, EDITOR_ADDON})) {
            state.SkipWithError("the lyrics did not show");
            break;
        }
    }
    fs::remove_all(home);
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    std::string home = bench::use_private_home("bench_first_frame");
    for (auto _ : state) {
        if (!run_child({FIRST_LYRICS_CHILD, "floor"})) {
            state.SkipWithError("the window did not show");
            break;
        }
    }
    fs::remove_all(home);
}

} // namespace

BENCHMARK(BM_StartToFirstLyrics)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

static bench::Comparison sFirstLyrics(
    "BM_StartToFirstLyrics/real_time", "BM_StartToFirstFrame/real_time");
