#pragma once

#include "support/private/PortSocket.h"

#include <mutex>

namespace kit::kernel {

// The local stand-in for a named port of another process: writes travel over one
// connection to the owner, which answers each with the result of queueing it.
class PortProxy {
public:
    PortProxy(std::string path, const port_socket::Hello& hello);
    ~PortProxy();
    PortProxy(const PortProxy&) = delete;
    PortProxy& operator=(const PortProxy&) = delete;

    const std::string& Path() const { return fPath; }
    const std::string& Name() const { return fName; }
    pid_t Owner() const { return fOwner; }
    int32 Capacity() const { return fCapacity; }

    status_t Write(int32 code, const void* buffer, size_t size, const Deadline& deadline);

private:
    // Extra time given to the owner to answer after the writer's own deadline.
    static constexpr bigtime_t kAnswerGrace = 1000000;

    // One write at a time owns the connection; others wait, within their deadline.
    status_t Claim(const Deadline& deadline);
    void Release();
    status_t Send(int32 code, const void* buffer, size_t size, const Deadline& deadline);
    bool Connect();
    void Disconnect();

    const std::string fPath;
    const std::string fName;
    const pid_t fOwner;
    const int32 fCapacity;
    std::mutex fLock;
    std::condition_variable fIdle;
    bool fBusy = false;
    // Touched only by the write that claimed the connection.
    int fSocket = -1;
};

} // namespace kit::kernel
