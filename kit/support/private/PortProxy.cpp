/*
 * Sends messages to another process's named port over a single connection that is opened on first
 * need and kept for later writes. A write first claims the connection, then makes sure it is open,
 * sends header and body as one frame, and blocks until the owner's status comes back. The claim is
 * what protects the socket, so connecting, sending and disconnecting need no lock of their own.
 */
#include "support/private/PortProxy.h"

#include "support/private/PortQueue.h"

#include <algorithm>
#include <unistd.h>

namespace kit::kernel {

PortProxy::PortProxy(std::string path, const port_socket::Hello& hello)
    : fPath(std::move(path)), fName(hello.name), fOwner(hello.owner), fCapacity(hello.capacity)
{
}

PortProxy::~PortProxy()
{
    Disconnect();
}

bool PortProxy::Connect()
{
    if (fSocket >= 0)
        return true;
    port_socket::Hello hello;
    bool stale = false;
    fSocket = port_socket::connect_to(fPath, &hello, &stale);
    // The socket path may by now be served by another process or under another name, so the
    // greeting must match what this proxy was built from; on a mismatch Disconnect() sets fSocket
    // to -1 and the result is false.
    if (fSocket >= 0 && (hello.owner != fOwner || hello.name != fName))
        Disconnect();
    return fSocket >= 0;
}

void PortProxy::Disconnect()
{
    if (fSocket >= 0)
        close(fSocket);
    fSocket = -1;
}

status_t PortProxy::Claim(const Deadline& deadline)
{
    std::unique_lock<std::mutex> lock(fLock);
    status_t status = deadline.Wait(fIdle, lock, [&] { return !fBusy; });
    if (status == B_OK)
        fBusy = true;
    return status;
}

void PortProxy::Release()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fBusy = false;
    }
    fIdle.notify_one();
}

status_t PortProxy::Write(int32 code, const void* buffer, size_t size, const Deadline& deadline)
{
    if ((buffer == nullptr && size > 0) || size > PortQueue::kMaxMessageSize)
        return B_BAD_VALUE;
    status_t status = Claim(deadline);
    if (status != B_OK)
        return status;
    status = Send(code, buffer, size, deadline);
    Release();
    return status;
}

status_t PortProxy::Send(int32 code, const void* buffer, size_t size, const Deadline& deadline)
{
    const bool reused = fSocket >= 0;
    if (!Connect())
        return B_BAD_PORT_ID;
    port_socket::FrameHeader header;
    header.code = code;
    header.infinite = deadline.IsInfinite();
    header.isTry = deadline.IsTry();
    // The deadline travels as an absolute time, so time spent on the way or in the owner's hands
    // counts against it.
    header.deadline = deadline.IsInfinite() || deadline.IsTry() ? 0 : deadline.Time();
    header.size = uint32(size);
    std::vector<char> frame = port_socket::encode_frame_header(header);
    frame.insert(frame.end(), static_cast<const char*>(buffer),
        static_cast<const char*>(buffer) + size);

    // A write due in 200 ms waits up to 1.2 s for its answer; a try, or a deadline already used up
    // by waiting for the claim, waits 1 s.
    Deadline answerBy = deadline.IsInfinite()
        ? Deadline::Infinite()
        : Deadline(B_RELATIVE_TIMEOUT, (deadline.IsTry() ? 0 : std::max<bigtime_t>(
            0, deadline.Time() - system_time())) + kAnswerGrace);
    bool sent = port_socket::send_all(fSocket, frame.data(), frame.size());
    if (!sent && reused) {
        // The owner closes connections that were idle too long; a frame it did
        // not take whole never reached its queue, so it goes once more.
        Disconnect();
        sent = Connect() && port_socket::send_all(fSocket, frame.data(), frame.size());
    }
    status_t status = B_ERROR;
    // Failure here is not retried: the frame went out whole, so it may already be queued and a
    // second copy would deliver it twice.
    if (!sent || !port_socket::receive_all(fSocket, &status, sizeof(status), answerBy)) {
        // The owner is gone, or too slow to trust the connection's order any more.
        Disconnect();
        return B_BAD_PORT_ID;
    }
    return status;
}

} // namespace kit::kernel
