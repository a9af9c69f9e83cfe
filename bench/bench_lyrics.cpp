#include <benchmark/benchmark.h>

#include "Comparison.h"
#include "SjisFiles.h"

#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <list>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/TVLString.h"
#include "lyrics/LyricsReader.h"

// load_lyrics of a 20 MB Shift-JIS file with detection, beside a floor that does
// the same work with nothing in the way (read the file, one iconv pass into a
// buffer that is not filled first, split into the same list); a short file; and
// detection with splitting beside a memchr split into the same list.
namespace {

using bench::SjisFile;
using bench::load;
using bench::sjis_text;

void BM_LoadLyrics(benchmark::State& state)
{
    const SjisFile& file = bench::sjis_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(load(file).size());
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.Size()));
}

// Reading the file, one iconv pass into a buffer that is not filled first, and
// splitting into the same list: the least any loader of the file must do.
void BM_LoadFloor(benchmark::State& state)
{
    const SjisFile& file = bench::sjis_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::load_floor(file).size());
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.Size()));
}

// Reading the file in pieces of 64 KB, each converted by iconv as it comes and
// split straight into the same list, a character cut by a piece's end carried
// into the next: the least a loader that streams the file must do.
void BM_LoadStreamingFloor(benchmark::State& state)
{
    const SjisFile& file = bench::sjis_file();
    constexpr size_t kPiece = 64 * 1024;
    for (auto _ : state) {
        int fd = open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
        iconv_t cd = iconv_open("UTF-8", "CP932");
        std::unique_ptr<char[]> raw(new char[kPiece + 8]);
        std::unique_ptr<char[]> utf8(new char[(kPiece + 8) * 3]);
        std::list<std::string> lines;
        std::string partial;
        size_t carried = 0;
        for (ssize_t got; (got = read(fd, raw.get() + carried, kPiece)) > 0;) {
            char* source = raw.get();
            size_t sourceLeft = carried + size_t(got);
            char* target = utf8.get();
            size_t targetLeft = (kPiece + 8) * 3;
            iconv(cd, &source, &sourceLeft, &target, &targetLeft);
            std::memmove(raw.get(), source, sourceLeft);
            carried = sourceLeft;
            const char* start = utf8.get();
            const char* end = target;
            while (start < end) {
                const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
                if (lf == nullptr) {
                    partial.append(start, end);
                    break;
                }
                const char* stop = lf > start && lf[-1] == '\r' ? lf - 1 : lf;
                if (partial.empty()) {
                    lines.emplace_back(start, stop);
                } else {
                    partial.append(start, stop);
                    lines.push_back(std::move(partial));
                    partial.clear();
                }
                start = lf + 1;
            }
        }
        if (!partial.empty())
            lines.push_back(std::move(partial));
        iconv_close(cd);
        close(fd);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.Size()));
}

void BM_LoadShortFile(benchmark::State& state)
{
    const SjisFile& file = bench::short_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(load(file).size());
    state.SetBytesProcessed(int64(state.iterations()) * int64(file.Size()));
}

void BM_DetectAndSplit(benchmark::State& state)
{
    const std::string& bytes = sjis_text();
    for (auto _ : state) {
        std::list<std::string> lines;
        int32 crType = -1;
        int32 encoding = -1;
        // Read as UTF-8: detection and splitting without any conversion.
        decode_lyrics(bytes, 0, &lines, &crType, &encoding);
        benchmark::DoNotOptimize(tovali::detect_charset(bytes.c_str()));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

void BM_MemchrSplit(benchmark::State& state)
{
    const std::string& bytes = sjis_text();
    for (auto _ : state) {
        std::list<std::string> lines;
        bench::memchr_split(bytes.data(), bytes.size(), &lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

} // namespace

BENCHMARK(BM_LoadLyrics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadStreamingFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadShortFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrSplit)->Unit(benchmark::kMillisecond);

static bench::Comparison sLoad("BM_LoadLyrics", "BM_LoadFloor");
static bench::Comparison sStreaming("BM_LoadLyrics", "BM_LoadStreamingFloor");
static bench::Comparison sSplit("BM_DetectAndSplit", "BM_MemchrSplit");
