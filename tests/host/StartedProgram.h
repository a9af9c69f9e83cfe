#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

// A program (the player, mostly) started as a user starts it, without a shell,
// the player silent, with what it prints to each stream kept in a file of the test's
// temporary folder. The signals start with their usual effect even where the
// test runs with them ignored. Killed, if it still runs, when it goes.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::vector<std::string>& args);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t Pid() const { return fPid; }
    // Its exit code, or -1 when it did not exit normally within the time.
    int Wait(int timeoutSeconds = 60);
    // Asks it to quit as Ctrl+C would, then waits.
    int Quit(int timeoutSeconds = 60);
    std::string Output() const;
    std::string Errors() const;

private:
    pid_t fPid = -1;
    std::string fOutput;
    std::string fErrors;
};

// Whether a player of this user answers a hello, which it does once its loop
// runs, after it loaded its add-ons.
bool player_answers();

// The playlist's length as the player reports it; -1 when it does not answer.
int player_song_count();

} // namespace test
