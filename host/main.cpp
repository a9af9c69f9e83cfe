/*
 * Builds the song list from the command line, checks that a window can be shown, then sets up the
 * application and runs its loop on the main thread. Help and the display check come before the
 * application is constructed, and the songs are added before Run, which blocks until the loop
 * ends.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/DemoSong.h"
#include "host/OrbeatApplication.h"
#include "host/QuitSignals.h"

namespace {

// The window needs a desktop unless the headless display is chosen.
bool has_display()
{
    const char* wanted = getenv("KIT_DISPLAY");
    if (wanted != nullptr && strcmp(wanted, "headless") == 0)
        return true;
    const char* server = getenv("DISPLAY");
    // An empty DISPLAY counts as no desktop, just like an unset one.
    return server != nullptr && server[0] != '\0';
}

void usage()
{
    fprintf(stderr, "usage: orbeat [--demo] [SONG...]\n");
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> songs;
    for (int i = 1; i < argc; i++) {
        // Songs keep their command-line order: "a.mp3 --demo" queues a.mp3 first and the demo song
        // second.
        if (strcmp(argv[i], "--demo") == 0)
            songs.push_back(std::string(ORBEAT_DEMO_DIR) + "/" + demo_song::kFileName);
        else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else
            songs.push_back(argv[i]);
    }
    if (!has_display()) {
        fprintf(stderr,
            "orbeat needs a desktop to show its window, and DISPLAY is not set.\n"
            "Start it from a graphical session (or set KIT_DISPLAY=headless to run it "
            "without a window to see).\n");
        return 1;
    }
    OrbeatApplication application;
    if (application.InitCheck() != B_OK) {
        fprintf(stderr, "orbeat: the player cannot start (is it running already?)\n");
        return 1;
    }
    for (const std::string& song : songs)
        application.AddSong(song);
    application.SetPlayOnStart(!songs.empty());
    // Declared after the application, so it is destroyed first, while the application still
    // exists.
    QuitSignals quitSignals{BMessenger(&application)};
    application.Run();
    return 0;
}
