#pragma once

#include "support/private/IncomingFrame.h"
#include "support/private/PortQueue.h"
#include "support/private/ReserveDescriptor.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <thread>

namespace kit::kernel {

// Makes a named queue of this process reachable from the user's other processes:
// listens on a socket in the user's port folder, and puts every frame a peer of
// the same user sends into the queue, waiting for room as a local writer would.
//
// One event thread serves every connection, however many there are: it gathers
// each peer's frame as its bytes arrive and closes a peer whose frame takes too
// long as a whole. A frame that must wait for room in the full queue goes to a
// second thread, started the first time one must wait, which writes waiting
// frames in order as room appears and answers each whose deadline passes; the
// frame's connection rests until then, so each peer's frames keep their order.
//
// What peers can make it hold is bounded: the bytes of all frames not yet in
// the queue (the newest peer beyond the bound is closed), and the connections of
// all ports of the process together, so that peers never take the descriptors
// the process needs for itself (the connection idle the longest is closed).
class PortPublisher {
public:
    // Null when the port cannot be published (no safe folder, no socket).
    static std::shared_ptr<PortPublisher> Publish(std::shared_ptr<PortQueue> queue);

    ~PortPublisher();
    PortPublisher(const PortPublisher&) = delete;
    PortPublisher& operator=(const PortPublisher&) = delete;

    // Stops listening and ends every connection; the queue must be deleted or
    // closed first so that no frame waits for room in it.
    void Stop();

    // How long a peer may take over one whole frame before it is closed.
    static constexpr std::chrono::milliseconds kFrameTimeout{3000};
    // The most bytes that the frames of one port not yet in its queue may hold
    // together: frames still arriving and frames waiting for room.
    static constexpr size_t kHeldBudget = 4 * PortQueue::kMaxMessageSize;
    // The most connections that all ports of the process may have together.
    static int ConnectionBound();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int socket = -1;
        IncomingFrame frame;
        Clock::time_point frameStart;
        Clock::time_point lastActive;
        // Bytes counted in fHeld: of the frame arriving, and of the one waiting.
        size_t arriving = 0;
        size_t waiting = 0;
        bool resting = false;

        bool Idle() const;
    };

    // A frame that waits for room, and the answer to it once written.
    struct Job {
        uint64_t connection = 0;
        int socket = -1;
        port_socket::FrameHeader header;
        std::vector<char> body;
        bool keep = true;
    };

    static constexpr uint64_t kListenerKey = 0;
    static constexpr uint64_t kWakeKey = 1;
    static constexpr int kMaxEvents = 64;
    static constexpr bigtime_t kRetryDelay = 10000;
    static constexpr bigtime_t kRecheck = 50000;

    PortPublisher(std::shared_ptr<PortQueue> queue, std::string path, int listener, int events,
        int wake);

    void Run();
    int MillisecondsToNextDeadline() const;
    void Accept();
    // Takes a waiting peer with the reserve descriptor given up for a moment,
    // when the process has no other: -1 when it had to be refused.
    int AcceptWithReserve();
    void Greet(int socket);
    // Closes the connection idle the longest, other than keep; false when none is.
    bool CloseOldestIdle(uint64_t keep);
    void Serve(uint64_t key);
    void CountArriving(Connection& connection);
    // Closes the newest peers with frames arriving while fHeld is over its bound.
    void KeepWithinBudget();
    // Puts a complete frame into the queue at once when there is room or the
    // peer will not wait; false when the connection must end.
    bool Deliver(uint64_t key, Connection& connection);
    void Close(uint64_t key);
    void CloseOverdue();
    void Wake();
    void TakeFinishedJobs();

    // The thread that writes frames which wait for room, and its steps; all but
    // the waiting itself run with fLock held.
    void WriteWaitingFrames();
    bigtime_t EarliestDeadline() const;
    void WriteWhatFits();
    void AnswerExpired();
    void Finish(Job job, bool keep);
    void HandOver(Job job);

    // What writing a frame into the queue came to; a success is answered at once.
    struct Written {
        status_t status = B_ERROR;
        bool answered = false;
        bool answerSent = false;
    };
    static Written Write(PortQueue& queue, int socket, const port_socket::FrameHeader& header,
        const std::vector<char>& body, const Deadline& deadline);
    // Sends the answer when it is not sent yet; false when the peer cannot have it.
    static bool Answer(int socket, const Written& written);

    const std::shared_ptr<PortQueue> fQueue;
    const std::string fPath;
    const int fListener;
    const int fEvents;
    const int fWake;
    const std::vector<char> fHello;
    std::thread fEventThread;
    std::atomic<bool> fStopping{false};
    bool fStopped = false;

    // The event thread's own.
    std::map<uint64_t, Connection> fConnections;
    uint64_t fNextKey = kWakeKey + 1;
    size_t fHeld = 0;
    ReserveDescriptor fReserve;

    // Connections of every port of the process.
    static std::atomic<int> sConnections;

    // Shared with the thread that writes waiting frames, under fLock.
    std::mutex fLock;
    std::condition_variable fJobsChanged;
    std::deque<Job> fJobs;
    std::deque<Job> fFinished;
    std::thread fWriterThread;
};

} // namespace kit::kernel
