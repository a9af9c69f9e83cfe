// A lyrics file whose second line is 100 MB long, in the editor's main window
// in the real host with the real add-on, on the headless display:
// - opening: from the file's reference reaching the window until the window
//   has presented the opened document;
// - keys: in tag-input mode, Down and Up moving the current line on and off the
//   long line, and in free-edit mode typing at its start, each until the frame
//   it leads to (goal: 100 ms p99);
// - quitting: from the host's Cleanup until the add-on is unloaded, the user
//   answering that the typed text is not to be saved (goal: 2 s).

#include <app/Message.h>
#include <filesystem>
#include <fstream>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <storage/Entry.h>
#include <thread>

#include <benchmark/benchmark.h>
#include "EditorInHost.h"
#include "Percentiles.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLineBytes = 100 * 1024 * 1024;
constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";
constexpr const char* kOpenedTitle = "long.txt - Vorlane Editor";

// The add-on in a private home, and the lyrics file beside it.
std::string prepare(std::string* lyrics)
{
    std::string addOn = bench::private_editor_addon("bench_long_lyrics", BENCH_EDITOR_ADDON);
    *lyrics = (fs::path(addOn).parent_path().parent_path() / "long.txt").string();
    std::ofstream file(*lyrics, std::ios::binary);
    file << "[00:01:00]before\n[00:02:00]";
    const std::string words = "夜空をかける歌 la la ラララ lyrics that never end ";
    for (size_t written = 0; written < kLineBytes; written += words.size())
        file << words;
    file << "\n[00:03:00]after\n";
    return addOn;
}

BWindow* window_with_frame(const char* title, int64 after)
{
    for (;;) {
        BWindow* window = kit::harness::find_window(title);
        if (window != nullptr && kit::harness::present_count(window) > after)
            return window;
        snooze(100);
    }
}

double seconds_to_present(BWindow* window, int32 key, uint32 modifiers = 0)
{
    const int64 before = kit::harness::present_count(window);
    const bigtime_t start = system_time();
    kit::harness::key_down(window, key, modifiers);
    while (kit::harness::present_count(window) == before)
        snooze(50);
    const double seconds = double(system_time() - start) / 1e6;
    kit::harness::key_up(window, key, modifiers);
    return seconds;
}

void BM_LongLyricsLineOpenKeysQuit(benchmark::State& state)
{
    std::string lyrics;
    const std::string addOn = prepare(&lyrics);
    entry_ref ref;
    get_ref_for_path(lyrics.c_str(), &ref);
    bench::Host host;
    bench::Latencies opening, tagInputKeys, freeEditKeys, quitting;
    for (auto _ : state) {
        auto editor = std::make_unique<bench::Editor>(addOn);
        editor->Plugin()->Init();
        BWindow* window = window_with_frame(kNewTitle, 0);
        kit::harness::wait_for_idle();

        const int64 before = kit::harness::present_count(window);
        bigtime_t start = system_time();
        BMessage open(B_REFS_RECEIVED);
        open.AddRef("refs", &ref);
        window->PostMessage(&open);
        window = window_with_frame(kOpenedTitle, before);
        opening.Add(double(system_time() - start) / 1e6);
        kit::harness::wait_for_idle();

        for (int i = 0; i < 40; i++)
            tagInputKeys.Add(seconds_to_present(window, i % 4 < 2 ? B_DOWN_ARROW : B_UP_ARROW));
        seconds_to_present(window, 'e', B_COMMAND_KEY | B_CONTROL_KEY);
        kit::harness::wait_for_idle();
        for (int i = 0; i < 40; i++)
            freeEditKeys.Add(seconds_to_present(window, 'a'));

        std::thread answer([] { kit::harness::answer_alert('n', 10000000); });
        start = system_time();
        editor.reset();
        quitting.Add(double(system_time() - start) / 1e6);
        answer.join();
    }
    opening.Report(state, "open_");
    tagInputKeys.Report(state, "tag_key_");
    freeEditKeys.Report(state, "free_key_");
    quitting.Report(state, "quit_");
}
BENCHMARK(BM_LongLyricsLineOpenKeysQuit)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
