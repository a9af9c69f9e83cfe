/*
 * Times flattening a BMessage and reading it back. Both benchmarks build the same message and a
 * buffer of exactly its flattened size before the timed loop, so neither step counts in the
 * figures, and both report throughput in flattened bytes.
 */
#include <app/Message.h>

#include <benchmark/benchmark.h>
#include <string>

#include <storage/EntryRef.h>

namespace {

// Twenty fields of mixed kinds, about the size of a preferences archive.
BMessage twenty_fields()
{
    BMessage message('pref');
    // Four rounds of four kinds give sixteen fields, and the four adds after the loop make twenty.
    // The number in each name keeps the fields apart, since adding again under the same name would
    // lengthen an existing field.
    for (int i = 0; i < 4; i++) {
        std::string n = std::to_string(i);
        message.AddInt32(("int32-" + n).c_str(), i * 1000);
        message.AddString(("string-" + n).c_str(), "a setting's text of some length");
        message.AddBool(("bool-" + n).c_str(), i % 2 == 0);
        message.AddRect(("rect-" + n).c_str(), BRect(10, 20, 300, 400));
    }
    message.AddFloat("float", 12.5f);
    message.AddDouble("double", 0.25);
    const unsigned char colour[4] = {10, 20, 30, 255};
    message.AddData("colour", B_RAW_TYPE, colour, sizeof(colour));
    entry_ref ref(2, 12345, "VorlaneE_MRU.arc");
    message.AddRef("ref", &ref);
    return message;
}

void BM_Flatten(benchmark::State& state)
{
    BMessage message = twenty_fields();
    std::string buffer(size_t(message.FlattenedSize()), '\0');
    for (auto _ : state) {
        message.Flatten(buffer.data(), ssize_t(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_Flatten);

void BM_Unflatten(benchmark::State& state)
{
    BMessage message = twenty_fields();
    std::string buffer(size_t(message.FlattenedSize()), '\0');
    message.Flatten(buffer.data(), ssize_t(buffer.size()));
    for (auto _ : state) {
        // A new message for each pass, so its construction and destruction are timed too.
        BMessage back;
        benchmark::DoNotOptimize(back.Unflatten(buffer.data(), ssize_t(buffer.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size()));
}
BENCHMARK(BM_Unflatten);

} // namespace
