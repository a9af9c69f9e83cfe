#pragma once

#include <app/Messenger.h>
#include <csignal>
#include <thread>

// Turns SIGINT and SIGTERM into the player's quit request, so that Ctrl+C or a
// polite kill ends it as its window's close box does: the add-ons are unloaded
// and save what they keep. The signal handler only writes the signal's number
// into a pipe; a thread of this object reads it and posts the request. A second
// signal, while the quit is under way, ends the process as the signal would
// have. A signal ignored when the player started stays ignored. One object at a
// time; it puts the former handlers back when it goes.
class QuitSignals {
public:
    explicit QuitSignals(const BMessenger& application);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void Watch();

    BMessenger fApplication;
    int fReadEnd = -1;
    int fWriteEnd = -1;
    struct sigaction fFormerInterrupt = {};
    struct sigaction fFormerTerminate = {};
    std::thread fWatcher;
    bool fInterruptTaken = false;
    bool fTerminateTaken = false;
};
