#include <benchmark/benchmark.h>

#include "SjisFiles.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The heap a load of a million lines holds at its peak and when done, as
// multiples of the file's size and of the finished list. Every allocation of this program is counted (the
// functions below), which is why it is a program of its own: the counting would
// slow the timed benchmarks.
namespace {

// The heap bytes in use and the most in use since the last reset.
std::atomic<size_t> sLive{0};
std::atomic<size_t> sPeak{0};

// Peak and kept heap bytes of loading the file, counted by the allocation
// functions below.
std::pair<size_t, size_t> load_memory(const bench::SjisFile& file)
{
    const size_t before = sLive;
    sPeak = before;
    std::list<std::string> lines = bench::load(file);
    benchmark::DoNotOptimize(lines.size());
    return {sPeak - before, sLive - before};
}

// Peak memory while loading a file, as a multiple of the file's size and of what
// the finished list alone keeps, beside that list as a multiple of the file.
void report_load_memory(benchmark::State& state, const bench::SjisFile& file)
{
    std::pair<size_t, size_t> memory;
    for (auto _ : state)
        memory = load_memory(file);
    state.counters["peak_per_file"] = double(memory.first) / double(file.Size());
    state.counters["list_per_file"] = double(memory.second) / double(file.Size());
    state.counters["peak_per_list"] = double(memory.first) / double(memory.second);
}

// A million of the benchmark's short lines (37 bytes each).
void BM_LoadMillionLinesMemory(benchmark::State& state)
{
    report_load_memory(state, bench::million_line_file());
}

// A million lines as long as a sung line of lyrics often is.
void BM_LoadMillionLongLinesMemory(benchmark::State& state)
{
    report_load_memory(state, bench::million_long_line_file());
}

} // namespace

// Every allocation of the program is counted, so that the memory a load holds
// can be seen at its peak, not only after.
void* operator new(size_t size)
{
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    const size_t live = sLive += malloc_usable_size(block);
    size_t peak = sPeak;
    while (live > peak && !sPeak.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    sLive -= malloc_usable_size(block);
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, size_t) noexcept
{
    operator delete(block);
}

BENCHMARK(BM_LoadMillionLinesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadMillionLongLinesMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
