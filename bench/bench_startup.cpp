#include <benchmark/benchmark.h>

#include "Comparison.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

// A fresh process that loads the add-on and its languages, beside one that loads
// a library with nothing in it. The add-on always runs inside a host, which links
// the platform layer, so the baseline that counts is a process of the platform's
// (it loads the platform layer and the libraries it draws with); the least
// process there is, which links nothing, is printed beside it.
namespace {

bool run_child(const char* program, const char* mode, const char* library)
{
    const char* argv[] = {program, library, nullptr, nullptr};
    if (mode != nullptr) {
        argv[1] = mode;
        argv[2] = library;
    }
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void run(benchmark::State& state, const char* program, const char* mode, const char* library)
{
    for (auto _ : state) {
        if (!run_child(program, mode, library)) {
            state.SkipWithError("the child process failed");
            return;
        }
    }
}

void BM_StartWithAddOn(benchmark::State& state)
{
    run(state, STARTUP_CHILD, "addon", ADDON_PATH);
}

void BM_StartWithEmptyLibrary(benchmark::State& state)
{
    run(state, STARTUP_CHILD, "empty", EMPTY_LIBRARY_PATH);
}

void BM_StartMinimalWithEmptyLibrary(benchmark::State& state)
{
    run(state, MINIMAL_CHILD, nullptr, EMPTY_LIBRARY_PATH);
}

} // namespace

BENCHMARK(BM_StartWithAddOn)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartWithEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartMinimalWithEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

static bench::Comparison sStart("BM_StartWithAddOn/real_time", "BM_StartWithEmptyLibrary/real_time");
static bench::Comparison sMinimal("BM_StartWithAddOn/real_time",
    "BM_StartMinimalWithEmptyLibrary/real_time");
