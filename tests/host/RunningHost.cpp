#include "host/RunningHost.h"

#include <app/AppDefs.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/Alert.h>
#include <interface/Window.h>

#include "common/Eventually.h"
#include "common/TempHome.h"
#include "host/DemoSong.h"
#include "host/SungDemo.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatWindow.h"

namespace test {

RunningHost::RunningHost(const Options& options)
    : fQuitTimeout(options.quitTimeout), fLoopEnded(fLoopEnding.get_future())
{
    // No sound card is used in tests; the discarding sink keeps real time.
    setenv("ORBEAT_AUDIO", "none", 1);
    fApp = new OrbeatApplication();
    for (const std::string& song : options.songs)
        fApp->AddSong(song);
    fApp->SetPlayOnStart(options.play);
    fApp->SetAddOns(options.addOns);
    fApp->SetAnswering(options.answering);
    fApp->SetControlsKnown(options.controls);
    fLoop = std::thread([this] {
        fApp->Run();
        fLoopEnding.set_value();
    });
    eventually([this] { return Window() != nullptr; });
    // The song that plays at once prerolls on the pipeline's threads; the test
    // begins once it is under way (or has failed).
    if (options.play && !options.songs.empty()) {
        eventually([this] {
            bool settled = false;
            OnAppThread([&] {
                const Playback& playback = fApp->GetPlayback();
                settled = playback.IsReady() || playback.CurrentState() != Playback::kPlaying;
            });
            return settled;
        });
    }
}

RunningHost::~RunningHost()
{
    // An alert the test has just answered may still be taking its key.
    if (!Ends(std::chrono::milliseconds(0))) {
        kit::harness::wait_for_idle();
        if (BAlert* alert = kit::harness::find_alert(0))
            ADD_FAILURE() << "An alert was left open: \"" << alert->Text() << "\".";
    }
    fApp->PostMessage(B_QUIT_REQUESTED);
    if (fLoopEnded.wait_for(fQuitTimeout) != std::future_status::ready)
        LoopDidNotEnd();
    fLoop.join();
    delete fApp;
}

void RunningHost::LoopDidNotEnd() const
{
    std::string holder;
    if (BAlert* alert = kit::harness::find_alert(0))
        holder = std::string(" An alert holds it: \"") + alert->Text() + "\".";
    ADD_FAILURE() << "The player's thread did not end within " << fQuitTimeout.count()
                  << " s of its quit request." << holder;
    // The thread cannot be joined, and the objects it uses cannot go while it
    // runs, so the program ends here, after removing the temporary home it made
    // (a child started by a test has none of its own).
    std::error_code ignored;
    if (!temp_root().empty())
        std::filesystem::remove_all(temp_root(), ignored);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

bool RunningHost::Ends(std::chrono::milliseconds timeout) const
{
    return fLoopEnded.wait_for(timeout) == std::future_status::ready;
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

std::string RunningHost::SongAt(const std::string& path)
{
    std::filesystem::path song(path);
    if (song.has_parent_path())
        std::filesystem::create_directories(song.parent_path());
    std::filesystem::copy_file(DemoSong(), song, std::filesystem::copy_options::overwrite_existing);
    return path;
}

std::string RunningHost::SungDemo()
{
    std::string folder = temp_root() + "/sung";
    std::string song = folder + "/" + sung_demo::kFileName;
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TEST_SUNG_DEMO, song,
        std::filesystem::copy_options::overwrite_existing);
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
