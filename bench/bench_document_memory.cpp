#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <app/Message.h>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <support/OS.h>

#include "EditorGlobals.h"
#include "SjisFiles.h"
#include "lyrics/LineStore.h"
#include "lyrics/LyricsInfo.h"
#include "lyrics/LyricsReader.h"
#include "editor/VorlaneEView.h"
#include "framework/InterAppPrefs.h"
#include "framework/LLT.h"
#include "core/CommonPrefs.h"
#include "core/ExitState.h"
#include "core/Language.h"
#include "core/Pref.h"
#include "core/VorlaneShared.h"

// Resident memory, as the kernel counts it, of a million lines opened in the
// editor view in tag input and then switched to free edit, as multiples of the
// file's size (goal: 3 at most for each). Each figure is the peak of its
// stage above what the process held before the file was read. A program of
// its own, since the peak is the whole process's.
namespace {

bool prepare_environment()
{
    bench::use_editor_globals("bench_document_memory", BUILT_IN_LANGUAGE);
    return true;
}

// The kernel's figure in kB from /proc/self/status, such as "VmHWM".
double status_bytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(line.find(':') + 1)) * 1024;
    }
    return 0;
}

// From here on the peak counts anew.
void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_MillionLinesResident(benchmark::State& state)
{
    static const bool sPrepared = prepare_environment();
    (void)sPrepared;
    const bench::SjisFile& file = bench::million_line_file();
    double opened = 0, switched = 0;
    for (auto _ : state) {
        auto* window = new BWindow(BRect(50, 50, 649, 549), "Memory bench", B_TITLED_WINDOW, 0);
        auto* view = new TVorlaneEView(window->Bounds());
        window->AddChild(view);
        window->Show();
        kit::harness::wait_for_idle();
        double base = status_bytes("VmRSS");
        reset_peak();
        TLineStore lines;
        int32 crType = -1, encoding = -1;
        load_lyrics(file.Ref(), &lines, &crType, &encoding, kEncodingDetect);
        window->Lock();
        // As an open does: the lines move from the loader's store into the document.
        view->Document().Load(std::move(lines));
        view->CurrentEditView()->SetCurLine(0);
        window->Unlock();
        kit::harness::wait_for_idle();
        opened = status_bytes("VmHWM") - base;
        reset_peak();
        BMessage mode(kMsgSetMode);
        mode.AddInt32("Mode", kModeFreeEdit);
        window->PostMessage(&mode, view);
        kit::harness::wait_for_idle();
        switched = status_bytes("VmHWM") - base;
        window->Lock();
        window->Quit();
    }
    state.counters["tag_input_per_file"] = opened / double(file.Size());
    state.counters["free_edit_per_file"] = switched / double(file.Size());
}
BENCHMARK(BM_MillionLinesResident)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

} // namespace
