/*
 * Turns the command line into a list of songs and finds a player for them: one that already runs,
 * or else a new one in this process. Help, version and option errors end the program before any
 * song is looked up. A hand-over that fails is not an error; it leads on to starting the player
 * here. The exit status is 2 for a bad command line, 1 when the player cannot start and 0
 * otherwise.
 */
#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <storage/Entry.h>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/DemoSong.h"
#include "host/SungDemo.h"
#include "host/OrbeatApplication.h"
#include "host/OrbeatCommands.h"
#include "host/ProgramFolders.h"
#include "host/QuitSignals.h"
#include "host/SongFile.h"
#include "player/OrbeatProtocol.h"

namespace {

// In microseconds, so five seconds: a running player that does not take the message by then counts
// as none.
constexpr bigtime_t kHandOverTimeout = 5000000;

// The window needs a desktop unless the headless display is chosen.
bool has_display()
{
    const char* wanted = getenv("KIT_DISPLAY");
    if (wanted != nullptr && strcmp(wanted, "headless") == 0)
        return true;
    const char* server = getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    return server != nullptr && server[0] != '\0';
}

// The songs that may be played, each refused one said on standard error.
std::vector<std::string> playable(const std::vector<std::string>& songs)
{
    std::vector<std::string> accepted;
    for (const std::string& song : songs) {
        std::string problem = song_file::problem(song);
        if (problem.empty())
            accepted.push_back(song);
        else
            fprintf(stderr, "orbeat: %s %s\n", song.c_str(), problem.c_str());
    }
    return accepted;
}

// Gives the songs to a player of this user that runs already, as files dropped
// on its window, or brings its window forward when there are none; false when
// no player runs or it does not take them.
bool hand_over(const std::vector<std::string>& songs)
{
    if (!be_roster->IsRunning(kOrbeatSignature))
        return false;
    // The player may quit between the check above and this line, so the messenger is checked as
    // well.
    BMessenger player(kOrbeatSignature);
    if (!player.IsValid())
        return false;
    // The command depends on the songs asked for, before playable drops any. Checking them here
    // puts the refusals on the standard error of the command the user just ran.
    BMessage message(songs.empty() ? uint32(kCmdActivate) : uint32(B_REFS_RECEIVED));
    for (const std::string& song : playable(songs)) {
        entry_ref ref;
        if (get_ref_for_path(song.c_str(), &ref) == B_OK)
            message.AddRef("refs", &ref);
    }
    return player.SendMessage(&message, static_cast<BHandler*>(nullptr), kHandOverTimeout)
        == B_OK;
}

std::vector<std::string> songs_to_play(const CommandLine& line)
{
    std::vector<std::string> songs;
    // Demo songs go ahead of those named on the command line. A missing demo song is reported but
    // does not stop the rest; a missing sung demo is passed over silently.
    if (line.demo) {
        std::string demo = program_folders::find_data_file(
            std::string("demo/") + demo_song::kFileName);
        if (demo.empty())
            fprintf(stderr, "orbeat: the demo song is not installed\n");
        else
            songs.push_back(demo);
        // The sung demo follows, for snapping stamps to where singing starts.
        std::string sung = program_folders::find_data_file(
            std::string("demo/") + sung_demo::kFileName);
        if (!sung.empty())
            songs.push_back(sung);
    }
    songs.insert(songs.end(), line.songs.begin(), line.songs.end());
    return songs;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine line = CommandLine::Parse(argc, argv);
    switch (line.action) {
    case CommandLine::kHelp:
        fputs(orbeat_usage().c_str(), stdout);
        return 0;
    case CommandLine::kVersion:
        printf("orbeat %s\n", ORBEAT_VERSION);
        return 0;
    case CommandLine::kError:
        fprintf(stderr, "orbeat: %s\nTry \"orbeat --help\" for the options.\n",
            line.error.c_str());
        return 2;
    case CommandLine::kRun:
        break;
    }
    std::vector<std::string> songs = songs_to_play(line);
    // Tried before the display check, because handing songs over opens no window here and so works
    // from a terminal without DISPLAY.
    if (!line.newInstance && hand_over(songs))
        return 0;
    if (!has_display()) {
        fprintf(stderr,
            "orbeat needs a desktop to show its window, and DISPLAY is not set.\n"
            "Start it from a graphical session (or set KIT_DISPLAY=headless to run it "
            "without a window to see).\n");
        return 1;
    }
    // It can live on the stack because quitting a BApplication ends its loop but leaves the object
    // to its owner.
    OrbeatApplication application;
    if (application.InitCheck() != B_OK) {
        fprintf(stderr, "orbeat: the player cannot start: it cannot publish itself to this "
                        "user's other programs (error %d)\n", int(application.InitCheck()));
        return 1;
    }
    // The songs and the play setting must be in place before Run, which returns only when the
    // player quits.
    for (const std::string& song : songs)
        application.AddSong(song);
    application.SetPlayOnStart(!songs.empty());
    // Declared after application, so it is destroyed first, while the application its messenger
    // names still exists.
    QuitSignals quitSignals{BMessenger(&application)};
    application.Run();
    return 0;
}
