#pragma once

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

class OrbeatApplication;
class BWindow;

namespace test {

// The real host player running in the test process: its application loop on a
// thread of its own, with the given songs (the first playing at once) and the
// given add-ons loaded. Destroying it quits the player without a question, as
// a signal would, and waits for the loop to end; an alert still open then fails
// the test (the quit answers it), and a loop that does not end in time fails
// the test and ends the test program, since nothing the player's thread uses
// may then be destroyed.
class RunningHost {
public:
    struct Options {
        std::vector<std::string> songs;
        std::vector<std::string> addOns;
        bool play = true;
        bool answering = true;
        std::chrono::seconds quitTimeout{30};
        // False for a player that knows none of the controls, as an older one.
        bool controls = true;
    };

    explicit RunningHost(const Options& options);
    ~RunningHost();
    RunningHost(const RunningHost&) = delete;
    RunningHost& operator=(const RunningHost&) = delete;

    OrbeatApplication* App() const { return fApp; }
    BWindow* Window() const;
    // Whether the player's loop ends within the timeout, as it does once the
    // player has quit.
    bool Ends(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Runs work on the application's thread (with its lock) and waits for it.
    template <typename Work>
    void OnAppThread(Work work);

    // The demo song, written once into the test's temporary folder.
    static std::string DemoSong();
    // A copy of the demo song at path (its folders made), for a playlist of
    // several songs; path returned.
    static std::string SongAt(const std::string& path);
    // A copy of the sung demo the build made, in the test's temporary folder.
    static std::string SungDemo();

private:
    void Lock();
    void Unlock();
    [[noreturn]] void LoopDidNotEnd() const;

    OrbeatApplication* fApp;
    std::chrono::seconds fQuitTimeout;
    std::promise<void> fLoopEnding;
    std::future<void> fLoopEnded;
    std::thread fLoop;
};

template <typename Work>
void RunningHost::OnAppThread(Work work)
{
    Lock();
    work();
    Unlock();
}

// The path of a built add-on.
std::string editor_addon();
std::string displayer_addon();

} // namespace test
