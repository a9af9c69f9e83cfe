#pragma once

#include "support/private/PortQueue.h"

#include <list>
#include <memory>
#include <thread>

namespace kit::kernel {

// Makes a named queue of this process reachable from the user's other processes:
// listens on a socket in the user's port folder, and puts every frame a peer of
// the same user sends into the queue, waiting for room as a local writer would.
class PortPublisher {
public:
    // Null when the port cannot be published (no safe folder, no socket).
    static std::shared_ptr<PortPublisher> Publish(std::shared_ptr<PortQueue> queue);

    ~PortPublisher();
    PortPublisher(const PortPublisher&) = delete;
    PortPublisher& operator=(const PortPublisher&) = delete;

    // Stops listening and ends every connection; the queue must be deleted or
    // closed first so that no connection waits for room in it.
    void Stop();

private:
    // A connection's thread is detached; it marks the connection done under the
    // lock as its very last step, so Stop can wait for all of them.
    struct Connection {
        int socket = -1;
        bool done = false;
    };

    static constexpr bigtime_t kRetryDelay = 10000;

    PortPublisher(std::shared_ptr<PortQueue> queue, std::string path, int listener);

    void Accept();
    void Serve(Connection* connection);
    bool ServeFrame(int socket);
    void ReapConnections();

    const std::shared_ptr<PortQueue> fQueue;
    const std::string fPath;
    const int fListener;
    std::thread fAcceptThread;
    std::mutex fLock;
    std::condition_variable fConnectionDone;
    std::list<Connection> fConnections;
    bool fStopped = false;
};

} // namespace kit::kernel
