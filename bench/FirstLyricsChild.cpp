#include <app/Application.h>
#include <cstdlib>
#include <cstring>
#include <harness/Harness.h>
#include <interface/Window.h>
#include <string>
#include <support/OS.h>
#include <thread>
#include <unistd.h>

#include "host/OrbeatApplication.h"

// One fresh process of the first-lyrics benchmark, on the headless display:
// "floor" is the smallest program of the platform with one window of the
// editor's size, and ends once the window's first frame is presented;
// "editor SONG ADDON" is the player with the editor add-on playing the song,
// at the editor's first run, and ends once the editor window has presented a
// frame that shows the song's lyrics (it is titled after them then).
namespace {

constexpr bigtime_t kPollInterval = 100;
constexpr bigtime_t kGiveUp = 20000000;

// The editor window's size at its first run.
const BRect kEditorFrame(5, 24, 400, 200);

// The window's title, unless the window is busy.
bool title_of(BWindow* window, std::string* title)
{
    if (window->LockWithTimeout(0) != B_OK)
        return false;
    *title = window->Title();
    window->Unlock();
    return true;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Ends the process once the window whose title ends in suffix, titled title,
// presents a frame after its title became that; fails after kGiveUp.
void end_when_presented(const std::string& suffix, const std::string& title)
{
    std::thread([suffix, title] {
        bigtime_t start = system_time();
        BWindow* window = nullptr;
        // The frames the window presented while it was titled otherwise.
        int64 before = 0;
        while (system_time() - start < kGiveUp) {
            snooze(kPollInterval);
            if (window == nullptr) {
                for (BWindow* candidate : kit::harness::windows()) {
                    std::string shown;
                    if (title_of(candidate, &shown) && ends_with(shown, suffix))
                        window = candidate;
                }
                if (window == nullptr)
                    continue;
            }
            int64 presented = kit::harness::present_count(window);
            std::string shown;
            if (!title_of(window, &shown))
                continue;
            if (shown != title)
                before = presented;
            else if (presented > before)
                _exit(0);
        }
        _exit(3);
    }).detach();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("KIT_DISPLAY", "headless", 1);
    if (argc == 2 && std::strcmp(argv[1], "floor") == 0) {
        BApplication app("application/x-vnd.bench-first-frame");
        auto* window = new BWindow(kEditorFrame, "First frame", B_TITLED_WINDOW, 0);
        end_when_presented("First frame", "First frame");
        window->Show();
        app.Run();
        return 2;
    }
    if (argc != 4 || std::strcmp(argv[1], "editor") != 0)
        return 2;
    setenv("ORBEAT_AUDIO", "none", 1);
    std::string song = argv[2];
    std::string lyrics = song.substr(song.rfind('/') + 1);
    lyrics = lyrics.substr(0, lyrics.rfind('.')) + ".txt - Vorlane Editor";
    OrbeatApplication app;
    app.AddSong(song);
    app.SetPlayOnStart(true);
    app.SetAddOns({argv[3]});
    end_when_presented(" - Vorlane Editor", lyrics);
    app.Run();
    return 2;
}
