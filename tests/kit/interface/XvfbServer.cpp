/*
 * Runs an Xvfb as a child process for the life of an object, and other programs to their end. The
 * server chooses a free display number and reports it through a pipe; the constructor waits for it
 * and puts it in DISPLAY for X clients opened later.
 */
#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

XvfbServer::XvfbServer()
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // The child inherits the write end under the same number, so that number can be passed as an
    // argument.
    std::string fd = std::to_string(pipeFds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
        "-nolisten", "tcp", "-noreset", "-br", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&fPid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies early ends the pipe, and the read below
    // returns 0 instead of waiting.
    close(pipeFds[1]);
    if (spawned != 0) {
        fPid = -1;
        close(pipeFds[0]);
        return;
    }
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    // Each wait lasts at most 10 seconds. The bytes "99" and a newline give the display ":99".
    while (poll(&waiting, 1, 10000) > 0) {
        char c;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty())
        return;
    fDisplay = ":" + number;
    setenv("DISPLAY", fDisplay.c_str(), 1);
}

XvfbServer::~XvfbServer()
{
    if (fPid <= 0)
        return;
    kill(fPid, SIGTERM);
    int status;
    // Reaps the child, which would otherwise stay a zombie.
    waitpid(fPid, &status, 0);
}

int run_program(const char* const argv[])
{
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal gives -1, as one that could not be started does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace test
