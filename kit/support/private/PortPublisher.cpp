#include "support/private/PortPublisher.h"

#include "support/private/PortSocket.h"
#include "support/private/PublishedFiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kit::kernel {

std::shared_ptr<PortPublisher> PortPublisher::Publish(std::shared_ptr<PortQueue> queue)
{
    std::string folder = port_socket::folder();
    if (folder.empty())
        return nullptr;
    std::string path = port_socket::socket_path(folder);
    int listener = port_socket::listen_at(path);
    if (listener < 0)
        return nullptr;
    std::shared_ptr<PortPublisher> publisher(new PortPublisher(std::move(queue), path, listener));
    PublishedFiles::Default().Add(path);
    publisher->fAcceptThread = std::thread(&PortPublisher::Accept, publisher.get());
    return publisher;
}

PortPublisher::PortPublisher(std::shared_ptr<PortQueue> queue, std::string path, int listener)
    : fQueue(std::move(queue)), fPath(std::move(path)), fListener(listener)
{
}

PortPublisher::~PortPublisher()
{
    Stop();
}

void PortPublisher::Stop()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fStopped)
            return;
        fStopped = true;
        for (Connection& connection : fConnections)
            shutdown(connection.socket, SHUT_RDWR);
    }
    PublishedFiles::Default().Remove(fPath);
    shutdown(fListener, SHUT_RDWR);
    if (fAcceptThread.joinable())
        fAcceptThread.join();
    close(fListener);

    std::unique_lock<std::mutex> lock(fLock);
    fConnectionDone.wait(lock, [&] {
        return std::all_of(fConnections.begin(), fConnections.end(),
            [](const Connection& connection) { return connection.done; });
    });
    ReapConnections();
}

void PortPublisher::Accept()
{
    port_socket::Hello hello{fQueue->Name(), getpid(), fQueue->Capacity()};
    std::vector<char> helloBytes = port_socket::encode_hello(hello);
    while (true) {
        int socket = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM)
                return;
            // Out of descriptors for now: the port stays published and tries again.
            snooze(kRetryDelay);
            continue;
        }
        if (port_socket::same_user_peer(socket) < 0
            || !port_socket::send_all(socket, helloBytes.data(), helloBytes.size())) {
            close(socket);
            continue;
        }
        std::lock_guard<std::mutex> guard(fLock);
        if (fStopped) {
            close(socket);
            return;
        }
        ReapConnections();
        Connection& connection = fConnections.emplace_back();
        connection.socket = socket;
        std::thread(&PortPublisher::Serve, this, &connection).detach();
    }
}

void PortPublisher::ReapConnections()
{
    for (auto next = fConnections.begin(); next != fConnections.end();) {
        if (next->done) {
            close(next->socket);
            next = fConnections.erase(next);
        } else {
            ++next;
        }
    }
}

void PortPublisher::Serve(Connection* connection)
{
    while (ServeFrame(connection->socket)) {
    }
    // The socket stays open until reaped, so that Stop never touches a reused fd.
    shutdown(connection->socket, SHUT_RDWR);
    std::lock_guard<std::mutex> guard(fLock);
    connection->done = true;
    fConnectionDone.notify_all();
}

// One frame from a peer: a malformed or oversized one ends the connection, and
// nothing of it reaches the queue.
bool PortPublisher::ServeFrame(int socket)
{
    char headerBytes[port_socket::kFrameHeaderSize];
    port_socket::FrameHeader header;
    if (!port_socket::receive_all(socket, headerBytes, sizeof(headerBytes), Deadline::Infinite())
        || !port_socket::decode_frame_header(headerBytes, &header)
        || header.size > PortQueue::kMaxMessageSize)
        return false;
    std::vector<char> bytes(header.size);
    if (!port_socket::receive_all(socket, bytes.data(), bytes.size(), Deadline::Infinite()))
        return false;

    Deadline deadline = header.infinite ? Deadline::Infinite()
        : header.isTry ? Deadline(B_RELATIVE_TIMEOUT, 0)
        : Deadline::At(header.deadline);
    // Success is answered before the message becomes readable: an owner that reads
    // it and ends its process at once must not make the writer see a failure.
    bool answered = false;
    bool answerSent = false;
    status_t status = fQueue->Write(header.code, bytes.data(), bytes.size(), deadline, [&] {
        const status_t ok = B_OK;
        answered = true;
        answerSent = port_socket::send_all(socket, &ok, sizeof(ok));
    });
    if (answered)
        return answerSent;
    return port_socket::send_all(socket, &status, sizeof(status));
}

} // namespace kit::kernel
