#pragma once

#include <app/Messenger.h>
#include <thread>
#include <vector>

// Asks the add-ons, one after another, whether the player may quit. The
// questions are sent and their answers awaited on a thread of this object, so
// that neither the player's application nor its window waits while an add-on
// asks the user. The verdict goes to the application as kCmdQuitAnswered
// with "quit": false as soon as one add-on keeps the player running, else true.
// Used on the application's thread.
class QuitQuestion {
public:
    QuitQuestion() = default;
    ~QuitQuestion();
    QuitQuestion(const QuitQuestion&) = delete;
    QuitQuestion& operator=(const QuitQuestion&) = delete;

    // Starts asking the targets; false, and nothing asked, while a question
    // is open.
    bool Ask(const std::vector<BMessenger>& targets, const BMessenger& application);
    // From Ask until Close.
    bool IsOpen() const { return fOpen; }
    // Called once the verdict has arrived, or once every target has gone:
    // waits for the asking thread, which then ends.
    void Close();

private:
    static bool MayQuit(const BMessenger& target, const BMessenger& application);

    std::thread fThread;
    bool fOpen = false;
};
