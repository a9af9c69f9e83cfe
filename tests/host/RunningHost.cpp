#include "host/RunningHost.h"

#include <app/AppDefs.h>
#include <cstdlib>
#include <filesystem>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatWindow.h"

namespace test {

RunningHost::RunningHost(const Options& options)
{
    // No sound card is used in tests; the discarding sink keeps real time.
    setenv("ORBEAT_AUDIO", "none", 1);
    fApp = new OrbeatApplication();
    for (const std::string& song : options.songs)
        fApp->AddSong(song);
    fApp->SetPlayOnStart(options.play);
    fApp->SetAddOns(options.addOns);
    fApp->SetAnswering(options.answering);
    fLoop = std::thread([this] { fApp->Run(); });
    eventually([this] { return Window() != nullptr; });
}

RunningHost::~RunningHost()
{
    fApp->PostMessage(B_QUIT_REQUESTED);
    fLoop.join();
    delete fApp;
}

BWindow* RunningHost::Window() const
{
    return fApp->MainWindow();
}

void RunningHost::Lock()
{
    fApp->Lock();
}

void RunningHost::Unlock()
{
    fApp->Unlock();
}

std::string RunningHost::DemoSong()
{
    std::string folder = temp_root() + "/demo";
    std::string song = folder + "/" + demo_song::kFileName;
    if (!std::filesystem::exists(song)) {
        std::filesystem::create_directories(folder);
        demo_song::write(folder);
    }
    return song;
}

std::string editor_addon()
{
    return TEST_EDITOR_ADDON;
}

std::string displayer_addon()
{
    return TEST_DISPLAYER_ADDON;
}

} // namespace test
