#pragma once

#include <app/Messenger.h>
#include <csignal>
#include <thread>

// Turns SIGINT, SIGTERM and SIGHUP into the player's quit request, so that
// Ctrl+C, a polite kill or a closed terminal ends it without a question: the
// add-ons are unloaded and save what they keep, and an alert that was open is
// answered as Escape would answer it. The signal handler only writes the
// signal's number into a pipe; a thread of this object reads it and posts the
// request. A second signal, while the quit is under way, ends the process as
// the signal would have. A signal ignored when the player started stays
// ignored. One object at a time; it puts the former handlers back when it goes.
class QuitSignals {
public:
    explicit QuitSignals(const BMessenger& application);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Watch();

    struct Taken {
        int number;
        struct sigaction former = {};
        bool taken = false;
    };

    BMessenger fApplication;
    int fReadEnd = -1;
    int fWriteEnd = -1;
    Taken fSignals[3] = {{SIGINT}, {SIGTERM}, {SIGHUP}};
    std::thread fWatcher;
};
