#include "support/private/PortProxy.h"

#include "support/private/PortQueue.h"

#include <unistd.h>

namespace kit {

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

status_t PortProxy::Write(int32 code, const void* buffer, size_t size, const Deadline& deadline)
{
    if ((buffer == nullptr && size > 0) || size > PortQueue::kMaxMessageSize)
        return B_BAD_VALUE;
    std::unique_lock<std::timed_mutex> lock(fLock, std::defer_lock);
    if (deadline.IsInfinite())
        lock.lock();
    else if (!lock.try_lock_until(deadline.When()))
        return deadline.IsTry() ? B_WOULD_BLOCK : B_TIMED_OUT;
    if (!Connect())
        return B_BAD_PORT_ID;

    port_socket::FrameHeader header;
    header.code = code;
    header.infinite = deadline.IsInfinite();
    header.isTry = deadline.IsTry();
    header.deadline = deadline.IsInfinite() || deadline.IsTry() ? 0 : deadline.Time();
    header.size = uint32(size);
    std::vector<char> frame = port_socket::encode_frame_header(header);
    frame.insert(frame.end(), static_cast<const char*>(buffer),
        static_cast<const char*>(buffer) + size);

    Deadline answerBy = deadline.IsInfinite()
        ? Deadline::Infinite()
        : Deadline(B_RELATIVE_TIMEOUT, (deadline.IsTry() ? 0 : std::max<bigtime_t>(
            0, deadline.Time() - system_time())) + kAnswerGrace);
    status_t status = B_ERROR;
    if (!port_socket::send_all(fSocket, frame.data(), frame.size())
        || !port_socket::receive_all(fSocket, &status, sizeof(status), answerBy)) {
        // The owner is gone, or too slow to trust the connection's order any more.
        Disconnect();
        return B_BAD_PORT_ID;
    }
    return status;
}

} // namespace kit
