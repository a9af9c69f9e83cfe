#include "host/QuitSignals.h"

#include <app/AppDefs.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's end for the handler; a signal is a byte, 0 tells the thread to end.
volatile sig_atomic_t sWriteEnd = -1;
constexpr unsigned char kStop = 0;

void on_signal(int number)
{
    int saved = errno;
    int fd = sWriteEnd;
    unsigned char byte = static_cast<unsigned char>(number);
    if (fd >= 0)
        (void)!write(fd, &byte, 1);
    errno = saved;
}

// Handles the signal from now on, unless whoever started the player had it
// ignored (as for a job started in the background).
bool take(int number, struct sigaction* former)
{
    if (sigaction(number, nullptr, former) != 0 || former->sa_handler == SIG_IGN)
        return false;
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(number, &action, nullptr) == 0;
}

} // namespace

QuitSignals::QuitSignals(const BMessenger& application) : fApplication(application)
{
    int ends[2];
    // Without a pipe the signals keep their own effect.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    fReadEnd = ends[0];
    fWriteEnd = ends[1];
    // A handler must never wait, even on a pipe that somehow filled.
    fcntl(fWriteEnd, F_SETFL, O_NONBLOCK);
    sWriteEnd = fWriteEnd;
    fWatcher = std::thread([this] { Watch(); });

    for (Taken& signal : fSignals)
        signal.taken = take(signal.number, &signal.former);
}

QuitSignals::~QuitSignals()
{
    for (Taken& signal : fSignals) {
        if (signal.taken)
            sigaction(signal.number, &signal.former, nullptr);
    }
    sWriteEnd = -1;
    if (fWatcher.joinable()) {
        unsigned char stop = kStop;
        while (write(fWriteEnd, &stop, 1) < 0 && errno == EINTR) {
        }
        fWatcher.join();
    }
    if (fReadEnd >= 0)
        close(fReadEnd);
    if (fWriteEnd >= 0)
        close(fWriteEnd);
}

void QuitSignals::Watch()
{
    bool quitting = false;
    for (;;) {
        unsigned char byte = kStop;
        ssize_t got = read(fReadEnd, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == kStop)
            return;
        if (!quitting) {
            quitting = true;
            fApplication.SendMessage(B_QUIT_REQUESTED);
            continue;
        }
        signal(byte, SIG_DFL);
        kill(getpid(), byte);
    }
}
