/*
 * Starts a child process, waits for its ready line, sends it a signal and times how long it takes
 * to end. start_ready_child gives quit_on a running child or -1, and quit_on does this anew for
 * each iteration, while the three benchmarks choose the signal and the mode. The child's start-up
 * stays out of the figure, because only the time set by hand counts.
 */
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <support/OS.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Percentiles.h"
#include "PrivateHome.h"

extern char** environ;

// From the signal to the end of the player's process, with the editor loaded:
// its exit state written, and with its save question open (which the quit
// answers as Escape would) or without one.
namespace {

// The child, started and waited for until it says it is ready; -1 on failure.
pid_t start_ready_child(const char* mode)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    const char* argv[] = {QUIT_CHILD, BENCH_EDITOR_ADDON, mode, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that dies before its line makes fgets see the
    // end of the pipe instead of waiting forever.
    close(ends[1]);
    char said[16] = {};
    FILE* out = fdopen(ends[0], "r");
    bool ready = out != nullptr && fgets(said, sizeof said, out) != nullptr
        && std::string(said) == "ready\n";
    if (out != nullptr)
        fclose(out);
    // A child that ran but did not get ready is killed and reaped. A failed spawn has left pid at
    // -1, which the last return passes on.
    if (!ready && pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void quit_on(benchmark::State& state, int number, const char* mode)
{
    bench::use_private_home("bench_quit");
    // Set before the spawn, since the child gets its environment through environ.
    setenv("ORBEAT_AUDIO", "none", 1);
    bench::Latencies latencies;
    for (auto _ : state) {
        pid_t child = start_ready_child(mode);
        if (child < 0) {
            state.SkipWithError("the player did not start");
            return;
        }
        bigtime_t start = system_time();
        kill(child, number);
        int status = 0;
        waitpid(child, &status, 0);
        double seconds = double(system_time() - start) / 1e6;
        // A signal's default action would end the process too, so only an exit with status 0
        // counts as a quit.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the player did not end through its quit");
            return;
        }
        state.SetIterationTime(seconds);
        latencies.Add(seconds);
    }
    latencies.Report(state);
}

void BM_TerminateToExit(benchmark::State& state)
{
    quit_on(state, SIGTERM, "");
}

void BM_TerminateToExitWithTheSaveQuestionOpen(benchmark::State& state)
{
    quit_on(state, SIGTERM, "question");
}

void BM_HangUpToExitWithTheSaveQuestionOpen(benchmark::State& state)
{
    quit_on(state, SIGHUP, "question");
}

} // namespace

BENCHMARK(BM_TerminateToExit)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminateToExitWithTheSaveQuestionOpen)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HangUpToExitWithTheSaveQuestionOpen)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
