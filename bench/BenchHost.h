#pragma once

#include <app/AppDefs.h>
#include <cstdlib>
#include <string>
#include <support/OS.h>
#include <thread>

#include "PrivateHome.h"
#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatWindow.h"

namespace bench {

// A private home, display and player, so the benchmark never meets the user's.
inline void prepare_environment()
{
    static bool siDone = false;
    if (siDone)
        return;
    siDone = true;
    std::string root = use_private_home("bench_host");
    setenv("ORBEAT_AUDIO", "none", 1);
    demo_song::write(root);
}

inline std::string demo_path()
{
    return std::string(getenv("HOME")) + "/" + demo_song::kFileName;
}

// The host player running its loop on a thread of its own.
class Host {
public:
    explicit Host(bool withSong)
    {
        prepare_environment();
        fApp = new OrbeatApplication();
        if (withSong)
            fApp->AddSong(demo_path());
        fApp->SetPlayOnStart(withSong);
        fApp->SetAddOns({});
        fLoop = std::thread([this] { fApp->Run(); });
        while (MainWindow() == nullptr)
            snooze(1000);
    }
    ~Host()
    {
        fApp->PostMessage(B_QUIT_REQUESTED);
        fLoop.join();
        delete fApp;
    }
    BWindow* MainWindow()
    {
        return fApp->MainWindow();
    }
    OrbeatApplication* App() const { return fApp; }

private:
    OrbeatApplication* fApp;
    std::thread fLoop;
};

} // namespace bench
