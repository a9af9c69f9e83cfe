/*
 * Starts an Xvfb child, learns its display number through a pipe and points DISPLAY at it; the
 * destructor ends and reaps that child. A separate helper runs a program to its end.
 */
#include <harness/XvfbServer.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kit::harness {

XvfbServer::XvfbServer(int width, int height, int dpi)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return;
    // The strings are built before the fork, since a child forked from a threaded process should
    // not allocate; 1024 by 768 gives "1024x768x24".
    std::string fd = std::to_string(pipeFds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string resolution = std::to_string(dpi);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-dpi",
        resolution.c_str(), "-nolisten", "tcp", "-noreset", "-br", nullptr};
    fPid = fork();
    if (fPid == 0) {
        // The server ends with the test, even when the test is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(pipeFds[0]);
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, 2);
        execvp(argv[0], const_cast<char**>(argv));
        _exit(127);
    }
    // With this copy closed, a child that exits or fails to exec makes the read below return 0 at
    // once.
    close(pipeFds[1]);
    if (fPid < 0) {
        close(pipeFds[0]);
        return;
    }
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    while (poll(&waiting, 1, 10000) > 0) {
        char c;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(pipeFds[0]);
    // fPid stays set, so IsRunning is false yet the destructor still ends the child.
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
    // A program ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace kit::harness
