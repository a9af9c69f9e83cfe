/*
 * Starts a program as a child process, keeps its two output streams in files and talks to a
 * running player through messages. The constructor spawns the child, Wait or Quit collects its
 * exit code, and Output and Errors read the files back. fPid carries the state: it is positive
 * while there is a child to wait for and -1 otherwise. The free functions find the player by its
 * signature, so they need no StartedProgram.
 */
#include "host/StartedProgram.h"

#include <app/AppDefs.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <app/Roster.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>

#include "common/ChildProcess.h"
#include "common/Eventually.h"
#include "common/TempHome.h"
#include "player/OrbeatProtocol.h"

extern char** environ;

namespace test {

namespace {

// A file that does not exist reads as an empty string.
std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& args)
{
    // Numbers the output files, player-1.out, player-2.out and so on, so that several programs in
    // one test do not overwrite each other's.
    static std::atomic<int> siSerial{0};
    std::string stem = temp_root() + "/player-" + std::to_string(++siSerial);
    fOutput = stem + ".out";
    fErrors = stem + ".err";
    setenv("ORBEAT_AUDIO", "none", 1);
    // argv points into these strings, so the vector must be complete before the pointers are taken
    // and must live until the spawn is done.
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, fOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, fErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A signal ignored here would stay ignored in the child across exec, and Quit's SIGINT would
    // then do nothing.
    sigset_t usual;
    sigemptyset(&usual);
    sigaddset(&usual, SIGINT);
    sigaddset(&usual, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&fPid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0)
        fPid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

StartedProgram::~StartedProgram()
{
    if (fPid > 0)
        wait_child(fPid, 0);
}

int StartedProgram::Wait(int timeoutSeconds)
{
    if (fPid <= 0)
        return -1;
    int code = wait_child(fPid, timeoutSeconds);
    // A collected process id may be given to another process, so it is forgotten here. A second
    // Wait returns -1, and the destructor has nothing left to do.
    fPid = -1;
    return code;
}

int StartedProgram::Quit(int timeoutSeconds)
{
    // The check matters: kill() with -1 would signal every process this user may signal.
    if (fPid > 0)
        kill(fPid, SIGINT);
    return Wait(timeoutSeconds);
}

std::string StartedProgram::Output() const
{
    return read_file(fOutput);
}

std::string StartedProgram::Errors() const
{
    return read_file(fErrors);
}

bool player_answers()
{
    if (!eventually([] { return be_roster->IsRunning(kOrbeatSignature); }, std::chrono::seconds(30)))
        return false;
    BMessenger player(kOrbeatSignature);
    BMessage hello(kOrbeatHello), reply;
    // Allows ten seconds each for delivery and reply, in microseconds. The reply's code is
    // compared too, since a refusal is also a reply.
    return player.SendMessage(&hello, &reply, 10000000, 10000000) == B_OK
        && reply.what == kOrbeatHello;
}

int player_song_count()
{
    BMessenger player(kOrbeatSignature);
    BMessage count(B_COUNT_PROPERTIES), reply;
    // Specifiers are resolved from the last one added, so this asks the playlist for the count of
    // its entries.
    count.AddSpecifier(kOrbeatEntryProperty);
    count.AddSpecifier(kOrbeatPlaylistProperty);
    int32 result = -1;
    if (player.SendMessage(&count, &reply, 10000000, 10000000) != B_OK
        || reply.FindInt32("result", &result) != B_OK)
        return -1;
    return result;
}

} // namespace test
