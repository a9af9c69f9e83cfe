// Converting a 20 MB Shift-JIS text to UTF-8 and back, beside bare iconv doing
// the same on the same buffers.
#include <benchmark/benchmark.h>

#include "Comparison.h"

#include <iconv.h>
#include <string>

#include <textencoding/UTF8.h>

namespace {

// 20 * 1,048,576 = 20,971,520 bytes, the length of the Shift-JIS text.
const size_t kTextSize = 20u << 20;

// Lyrics-like Japanese text with ASCII time tags, as UTF-8.
const std::string& utf8_text()
{
    static const std::string text = [] {
        const std::string line = "[01:23:45]夜空に光る星のように ｶﾀｶﾅ ①～ love song\n";
        std::string result;
        // A line takes 71 bytes in UTF-8 and 51 in CP932, a ratio below 3/2, so half as much again
        // in UTF-8 still leaves enough to cut kTextSize bytes from after conversion.
        while (result.size() < kTextSize * 3 / 2)
            result += line;
        return result;
    }();
    return text;
}

std::string bare_iconv(const char* to, const char* from, const std::string& input)
{
    iconv_t descriptor = iconv_open(to, from);
    // Room enough for this text both ways, as its longest growth is from 51 to 71 bytes a line.
    std::string output(input.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    char* out = output.data();
    size_t inLeft = input.size(), outLeft = output.size();
    iconv(descriptor, &in, &inLeft, &out, &outLeft);
    iconv_close(descriptor);
    // iconv lowers outLeft by what it writes, so the difference is the length of the result.
    output.resize(output.size() - outLeft);
    return output;
}

const std::string& sjis_text()
{
    // The cut keeps 411,206 whole lines of 51 bytes and 14 bytes more: the ten of the time tag and
    // two double-byte characters, so no character is split.
    static const std::string text = bare_iconv("CP932", "UTF-8", utf8_text()).substr(0, kTextSize);
    return text;
}

// The same text back in UTF-8, for the way back.
const std::string& utf8_of_sjis()
{
    static const std::string text = bare_iconv("UTF-8", "CP932", sjis_text());
    return text;
}

void run_kit(benchmark::State& state, bool toUtf8)
{
    // The inputs are built on first use, here before the loop, so making them is not timed.
    const std::string& input = toUtf8 ? sjis_text() : utf8_of_sjis();
    std::string output(input.size() * 2 + 16, '\0');
    for (auto _ : state) {
        // The lengths go in as sizes and come back as the bytes used, so they are set afresh for
        // each pass.
        int32 srcLen = int32(input.size()), dstLen = int32(output.size()), shift = 0;
        if (toUtf8)
            convert_to_utf8(B_SJIS_CONVERSION, input.data(), &srcLen, output.data(), &dstLen, &shift);
        else
            convert_from_utf8(B_SJIS_CONVERSION, input.data(), &srcLen, output.data(), &dstLen,
                &shift);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void run_iconv(benchmark::State& state, bool toUtf8)
{
    const std::string& input = toUtf8 ? sjis_text() : utf8_of_sjis();
    std::string output(input.size() * 2 + 16, '\0');
    for (auto _ : state) {
        // Opening and closing the descriptor is part of each timed pass.
        iconv_t descriptor = toUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8");
        char* in = const_cast<char*>(input.data());
        char* out = output.data();
        size_t inLeft = input.size(), outLeft = output.size();
        iconv(descriptor, &in, &inLeft, &out, &outLeft);
        iconv_close(descriptor);
        benchmark::DoNotOptimize(output.data());
    }
    // The rate counts input bytes: about 21 million towards UTF-8 and about 29 million on the way
    // back.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.size()));
}

void BM_SjisToUtf8_Kit(benchmark::State& state)
{
    run_kit(state, true);
}

void BM_SjisToUtf8_BareIconv(benchmark::State& state)
{
    run_iconv(state, true);
}

void BM_Utf8ToSjis_Kit(benchmark::State& state)
{
    run_kit(state, false);
}

void BM_Utf8ToSjis_BareIconv(benchmark::State& state)
{
    run_iconv(state, false);
}

} // namespace

BENCHMARK(BM_SjisToUtf8_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SjisToUtf8_BareIconv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToSjis_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ToSjis_BareIconv)->Unit(benchmark::kMillisecond);

// The names carry no "/real_time" suffix, as these benchmarks are registered without UseRealTime.
static bench::Comparison sToUtf8("BM_SjisToUtf8_Kit", "BM_SjisToUtf8_BareIconv");
static bench::Comparison sFromUtf8("BM_Utf8ToSjis_Kit", "BM_Utf8ToSjis_BareIconv");
