#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <list>
#include <storage/Entry.h>
#include <storage/EntryRef.h>
#include <string>
#include <unistd.h>

#include "framework/TVLString.h"
#include "lyrics/LyricsReader.h"
#include "lyrics/LyricsText.h"

// load_lyrics of a 20 MB Shift-JIS file with detection, beside reading the same
// file and converting it with bare iconv; and detection with splitting beside a
// plain pass over the same bytes.
namespace {

constexpr size_t kFileSize = 20 << 20;

std::string iconv_whole(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(in.size() * 3 + 16, '\0');
    char* source = const_cast<char*>(in.data());
    size_t sourceLeft = in.size();
    char* target = out.data();
    size_t targetLeft = out.size();
    iconv(cd, &source, &sourceLeft, &target, &targetLeft);
    iconv_close(cd);
    out.resize(out.size() - targetLeft);
    return out;
}

// A song's lyrics in Shift-JIS, tagged, with half-width katakana and CR-LF, about
// 20 MB long.
const std::string& sjis_text()
{
    static const std::string text = [] {
        const std::string line = "[01:23:45]\xE6\xAD\x8C\xE8\xA9\x9E\xE3\x81\xAE\xE8\xA1\x8C "
                                 "\xEF\xBE\x8A\xEF\xBE\x9D\xEF\xBD\xB6\xEF\xBD\xB8 lyrics line\r\n";
        std::string utf8;
        while (utf8.size() < kFileSize)
            utf8 += line;
        return iconv_whole("CP932", "UTF-8", utf8);
    }();
    return text;
}

class SjisFile {
public:
    SjisFile()
    {
        char folder[] = "/tmp/bench_lyrics_XXXXXX";
        fFolder = mkdtemp(folder);
        fPath = fFolder + "/lyrics.txt";
        FILE* file = std::fopen(fPath.c_str(), "wb");
        std::fwrite(sjis_text().data(), 1, sjis_text().size(), file);
        std::fclose(file);
        BEntry(fPath.c_str()).GetRef(&fRef);
    }
    ~SjisFile()
    {
        std::remove(fPath.c_str());
        rmdir(fFolder.c_str());
    }
    const std::string& Path() const { return fPath; }
    const entry_ref& Ref() const { return fRef; }

private:
    std::string fFolder;
    std::string fPath;
    entry_ref fRef;
};

const SjisFile& sjis_file()
{
    static const SjisFile file;
    return file;
}

void BM_LoadLyricsDetecting(benchmark::State& state)
{
    const SjisFile& file = sjis_file();
    for (auto _ : state) {
        std::list<std::string> lines;
        int32 crType = -1;
        int32 encoding = -1;
        load_lyrics(file.Ref(), &lines, &crType, &encoding, 4);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(sjis_text().size()));
}

void BM_ReadAndBareIconv(benchmark::State& state)
{
    const std::string& path = sjis_file().Path();
    const size_t size = sjis_text().size();
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        std::string bytes(size, '\0');
        size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        bytes.resize(read);
        std::string utf8 = iconv_whole("UTF-8", "CP932", bytes);
        benchmark::DoNotOptimize(utf8.data());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(size));
}

void BM_DetectAndSplit(benchmark::State& state)
{
    const std::string& bytes = sjis_text();
    for (auto _ : state) {
        int32 crType = tovali::detect_cr_type(bytes.c_str());
        benchmark::DoNotOptimize(tovali::detect_charset(bytes.c_str()));
        std::list<std::string> lines;
        text_to_lines(normalize_line_ends(bytes, crType).c_str(), &lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

// One pass that looks at every byte: the number of line feeds.
void BM_PlainCount(benchmark::State& state)
{
    const std::string& bytes = sjis_text();
    for (auto _ : state) {
        size_t lineFeeds = 0;
        for (char byte : bytes)
            lineFeeds += byte == '\n';
        benchmark::DoNotOptimize(lineFeeds);
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

// One pass that cuts the bytes into lines at every line feed, with nothing else.
void BM_PlainSplit(benchmark::State& state)
{
    const std::string& bytes = sjis_text();
    for (auto _ : state) {
        std::list<std::string> lines;
        size_t start = 0;
        for (size_t i = 0; i < bytes.size(); i++) {
            if (bytes[i] == '\n') {
                lines.emplace_back(bytes, start, i - start);
                start = i + 1;
            }
        }
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(int64(state.iterations()) * int64(bytes.size()));
}

} // namespace

BENCHMARK(BM_LoadLyricsDetecting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndBareIconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCount)->Unit(benchmark::kMillisecond);
