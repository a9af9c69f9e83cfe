#include <app/AppDefs.h>
#include <app/Messenger.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <harness/ControlHarness.h>
#include <harness/Harness.h>
#include <interface/InterfaceDefs.h>
#include <interface/Window.h>
#include <thread>

#include "host/OrbeatApplication.h"
#include "host/QuitSignals.h"

// The player with the editor add-on given, on the headless display, quit by
// the signals as the program is. With "question", the editor's new document
// has typed text and its save question waits. Says "ready" on standard output
// once there, and ends when the player has quit.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        signal(number, SIG_DFL);
    auto* app = new OrbeatApplication();
    app->SetAddOns({argv[1]});
    std::thread loop([app] { app->Run(); });
    int result = 0;
    {
        QuitSignals signals{BMessenger(app)};
        BWindow* editor = kit::harness::find_window("New Lyrics - Vorlane Editor", 20000000);
        if (editor == nullptr)
            result = 3;
        kit::harness::wait_for_idle();
        if (editor != nullptr && argc > 2 && std::strcmp(argv[2], "question") == 0) {
            kit::harness::press_key(editor, 'e', B_COMMAND_KEY);
            kit::harness::wait_for_idle();
            kit::harness::type_text(editor, "typed");
            kit::harness::wait_for_idle();
            kit::harness::press_key(editor, 'w', B_COMMAND_KEY);
            if (kit::harness::find_alert() == nullptr)
                result = 4;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        if (result != 0)
            app->PostMessage(B_QUIT_REQUESTED);
        loop.join();
    }
    delete app;
    return result;
}
