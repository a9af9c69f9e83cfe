// How far a stamp lands from the song time at its key's press, with the editor
// in the real host on a real X server (Xvfb): a second X client presses Space
// at known moments while a song plays at 1x or 0.5x, on a quiet machine or with
// a busy loop on every core; the editor saves, and each stamp read from the
// saved file is compared with the song time at its press. Tags keep hundredths,
// so a stamp is the press's song time cut to 10 ms: the error counts the
// milliseconds beyond that cut (goal: p99 at most 2 ms quiet, 5 ms busy).

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <app/AppDefs.h>
#include <harness/Harness.h>
#include <harness/XvfbServer.h>
#include <support/OS.h>

#include "Percentiles.h"
#include "PrivateHome.h"
#include "SilentSong.h"
#include "host/OrbeatApplication.h"
#include "lyrics/TimeTag.h"

namespace {

constexpr int kPresses = 100;
constexpr bigtime_t kPatience = 10000000;
constexpr const char* kEditorTitle = "New Lyrics - Vorlane Editor";

// A silent song of two minutes, and its lyrics of one line for each press.
std::string write_song(const std::string& folder)
{
    std::string path = folder + "/stamps.wav";
    bench::write_silent_song(path, 120);
    std::ofstream lyrics(folder + "/stamps.txt");
    for (int i = 0; i <= kPresses; i++)
        lyrics << "line " << i << "\n";
    return path;
}

std::string window_title(Display* x, ::Window window)
{
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
            AnyPropertyType, &type, &format, &count, &after, &data) == Success && data != nullptr)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return title;
}

::Window find_top_level(Display* x, const char* title)
{
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; i++) {
            if (window_title(x, children[i]) == title)
                found = children[i];
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

void key(Display* x, KeySym sym, bool down)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), down, CurrentTime);
}

void command_key(Display* x, KeySym sym)
{
    key(x, XK_Control_L, true);
    key(x, sym, true);
    key(x, sym, false);
    key(x, XK_Control_L, false);
    XSync(x, False);
}

std::vector<int32> read_stamps(const std::string& path)
{
    std::ifstream file(path);
    std::vector<int32> stamps;
    std::string line;
    while (std::getline(file, line)) {
        int32 time = 0;
        bool extended = false;
        if (time_tag_to_time(line, &time, &extended))
            stamps.push_back(time);
    }
    return stamps;
}

// Spins on every core while it lives.
class BusyCores {
public:
    explicit BusyCores(bool busy)
    {
        unsigned count = busy ? std::thread::hardware_concurrency() : 0;
        for (unsigned i = 0; i < count; i++)
            fThreads.emplace_back([this] {
                while (!fStop)
                    ;
            });
    }
    ~BusyCores()
    {
        fStop = true;
        for (std::thread& thread : fThreads)
            thread.join();
    }

private:
    std::atomic<bool> fStop{false};
    std::vector<std::thread> fThreads;
};

// How far the true time lies outside the 10 ms that the stamp's tag stands for.
double beyond_the_tag(double truth, int32 stamp)
{
    if (truth < stamp)
        return stamp - truth;
    return std::max(0.0, truth - double(stamp + 10));
}

// The song time heard when the user presses the key, as it was with the sample
// the benchmark took just before the press.
struct Press {
    int32 position;
    bigtime_t sampled;
    bigtime_t sent;
};

// The editor in the player on the benchmark's X server, its lyrics open.
class TimingSession {
public:
    TimingSession(Display* x, const std::string& song) : fX(x)
    {
        fApp = new OrbeatApplication();
        fApp->AddSong(song);
        fApp->SetPlayOnStart(true);
        fApp->SetAddOns({BENCH_EDITOR_ADDON});
        fLoop = std::thread([this] { fApp->Run(); });
        // The editor opens its window, maybe with the song's lyrics already; it
        // is given the focus and asked for them once it shows.
        bigtime_t deadline = system_time() + kPatience;
        while (!fReady && system_time() < deadline) {
            ::Window editor = find_top_level(x, kEditorTitle);
            if (editor == 0)
                editor = find_top_level(x, kLyricsTitle);
            XWindowAttributes attributes{};
            if (editor != 0 && XGetWindowAttributes(x, editor, &attributes) != 0
                && attributes.map_state == IsViewable) {
                XSetInputFocus(x, editor, RevertToParent, CurrentTime);
                command_key(x, XK_l);
                snooze(200000);
                fReady = find_top_level(x, kLyricsTitle) != 0;
            } else {
                snooze(10000);
            }
        }
    }
    ~TimingSession()
    {
        fApp->PostMessage(B_QUIT_REQUESTED);
        fLoop.join();
        delete fApp;
    }

    bool Ready() const { return fReady; }
    void SetRate(double rate)
    {
        fApp->Lock();
        fApp->SetRate(rate);
        fApp->Unlock();
    }
    Press PressSpace()
    {
        Press press;
        fApp->Lock();
        press.sampled = system_time();
        press.position = fApp->GetPlayback().Position();
        fApp->Unlock();
        key(fX, XK_space, true);
        XSync(fX, False);
        press.sent = system_time();
        key(fX, XK_space, false);
        XSync(fX, False);
        return press;
    }
    void Save() { command_key(fX, XK_s); }

    static constexpr const char* kLyricsTitle = "stamps.txt - Vorlane Editor";

private:
    Display* fX;
    OrbeatApplication* fApp;
    std::thread fLoop;
    bool fReady = false;
};

void BM_StampError(benchmark::State& state)
{
    double rate = double(state.range(0)) / 10.0;
    bool busy = state.range(1) != 0;
    static kit::harness::XvfbServer server;
    static std::string home = bench::use_private_home("bench_stamps");
    setenv("KIT_DISPLAY", "x11", 1);
    setenv("ORBEAT_AUDIO", "none", 1);
    Display* x = server.IsRunning() ? XOpenDisplay(server.DisplayName().c_str()) : nullptr;
    if (x == nullptr || std::strcmp(kit::harness::display_name(), "x11") != 0) {
        state.SkipWithError("no X server for the benchmark (Xvfb)");
        return;
    }
    for (auto _ : state) {
        std::string song = write_song(home);
        std::vector<Press> presses;
        std::vector<int32> stamps;
        {
            TimingSession session(x, song);
            if (!session.Ready()) {
                state.SkipWithError("the editor did not open the lyrics");
                break;
            }
            session.SetRate(rate);
            {
                BusyCores cores(busy);
                for (int i = 0; i < kPresses; i++) {
                    // Presses at uneven moments, so they fall anywhere between refreshes.
                    snooze(60000 + (i * 7919) % 50000);
                    presses.push_back(session.PressSpace());
                }
            }
            session.Save();
            bigtime_t deadline = system_time() + kPatience;
            while ((stamps = read_stamps(home + "/stamps.txt")).size() < presses.size()
                && system_time() < deadline)
                snooze(20000);
        }
        if (stamps.size() != presses.size()) {
            state.SkipWithError("the editor did not stamp or save every line");
            break;
        }
        bench::Latencies errors;
        for (size_t i = 0; i < stamps.size(); i++) {
            // The press lies between the sample and the send; its middle is taken.
            double truth = presses[i].position
                + double(presses[i].sent - presses[i].sampled) / 2e3 * rate;
            errors.Add(beyond_the_tag(truth, stamps[i]) / 1e3);
        }
        errors.Report(state, "error_");
    }
    XCloseDisplay(x);
}
BENCHMARK(BM_StampError)
    ->ArgNames({"rate_x10", "busy"})
    ->Args({10, 0})
    ->Args({5, 0})
    ->Args({10, 1})
    ->Args({5, 1})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

} // namespace
