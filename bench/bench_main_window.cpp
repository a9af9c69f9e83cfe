// The editor's main window in the real host with the real add-on, on the
// headless display:
// - opening: from NewPlugin until the main window has presented its first
//   frame (goal: at most 150 ms);
// - a language switch: from the Displayer's language notice until the menus,
//   tool tips and status bar are relabelled and the window has presented them
//   (goal: at most 100 ms).
// Both report the 50th and 99th percentiles over their repetitions.

#include <app/AppDefs.h>
#include <app/Application.h>
#include <app/Looper.h>
#include <app/Message.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <interface/Menu.h>
#include <interface/MenuBar.h>
#include <interface/MenuItem.h>
#include <interface/Window.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <regex>
#include <sstream>
#include <storage/Image.h>
#include <thread>

#include <benchmark/benchmark.h>
#include "EditorInHost.h"
#include "Percentiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kNewTitle = "New Lyrics - Vorlane Editor";
constexpr const char* kSecondLanguage = "Second.llt";

// A private home, and a copy of the add-on beside two language files: English,
// and the same texts each ending in " 2".
std::string prepare_addon()
{
    static std::string siAddOn;
    if (!siAddOn.empty())
        return siAddOn;
    siAddOn = bench::private_editor_addon("bench_main_window", BENCH_EDITOR_ADDON);
    fs::path english = fs::path(siAddOn).parent_path() / "Language/English.llt";
    std::stringstream text;
    text << std::ifstream(english).rdbuf();
    std::regex value(R"(^((?:Menu|MItem)_\w+ = .*\S)\s*$)", std::regex::multiline);
    std::ofstream(english.parent_path() / kSecondLanguage)
        << std::regex_replace(text.str(), value, "$1 2");
    return siAddOn;
}

using bench::Editor;
using bench::Host;

// The editor window once it has presented a frame; spins briefly between looks
// so that the figure is not rounded up to a sleep.
BWindow* wait_for_first_frame()
{
    for (;;) {
        BWindow* window = kit::harness::find_window(kNewTitle);
        if (window != nullptr && kit::harness::present_count(window) > 0)
            return window;
        snooze(100);
    }
}

std::string first_menu_label(BWindow* window)
{
    auto* bar = dynamic_cast<BMenuBar*>(kit::harness::find_view(window, "MenuBar"));
    if (bar == nullptr || !window->Lock())
        return "";
    std::string label = bar->CountItems() > 0 ? bar->ItemAt(0)->Label() : "";
    window->Unlock();
    return label;
}

BLooper* comm_man()
{
    thread_id thread = find_thread("VorlaneE Communication Manager");
    for (int32 i = 0; BLooper* looper = be_app->LooperAt(i); i++) {
        if (looper->Thread() == thread)
            return looper;
    }
    return nullptr;
}

void BM_NewPluginToFirstFrame(benchmark::State& state)
{
    std::string addOn = prepare_addon();
    Host host;
    bench::Latencies latencies;
    for (auto _ : state) {
        bigtime_t start = system_time();
        auto editor = std::make_unique<Editor>(addOn);
        editor->Plugin()->Init();
        wait_for_first_frame();
        bigtime_t shown = system_time();
        state.SetIterationTime(double(shown - start) / 1e6);
        latencies.Add(double(shown - start) / 1e6);
        state.PauseTiming();
        kit::harness::wait_for_idle();
        editor.reset();
        state.ResumeTiming();
    }
    latencies.Report(state);
}
BENCHMARK(BM_NewPluginToFirstFrame)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LanguageSwitch(benchmark::State& state)
{
    std::string addOn = prepare_addon();
    Host host;
    Editor editor(addOn);
    editor.Plugin()->Init();
    BWindow* window = wait_for_first_frame();
    kit::harness::wait_for_idle();
    BMessenger manager(comm_man());
    bench::Latencies latencies;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        BMessage notice('_lgc');
        notice.AddString("LLTF", second ? kSecondLanguage : "English.llt");
        bigtime_t start = system_time();
        manager.SendMessage(&notice, static_cast<BHandler*>(nullptr));
        // Idle means the notice went through the manager, the window and the
        // editor view, and every window presented what changed.
        kit::harness::wait_for_idle();
        bigtime_t redrawn = system_time();
        state.SetIterationTime(double(redrawn - start) / 1e6);
        latencies.Add(double(redrawn - start) / 1e6);
        std::string expected = second ? "F) File 2" : "F) File";
        if (first_menu_label(window) != expected) {
            state.SkipWithError(("the menus were not relabelled: " + first_menu_label(window)).c_str());
            break;
        }
    }
    latencies.Report(state);
}
BENCHMARK(BM_LanguageSwitch)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
