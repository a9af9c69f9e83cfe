/*
 * Assembles one frame, a fixed-size header and then its body, from a socket without blocking.
 * ReadFrom can be called again whenever more bytes may have come, since the header count and the
 * body keep their progress between calls. kWaiting means call again later, kBad a header that is
 * refused, and kEnded a closed or failed socket. Reset must come before the next frame.
 */
#include "support/private/IncomingFrame.h"

#include "support/private/PortQueue.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace kit::kernel {

IncomingFrame::Progress IncomingFrame::ReadFrom(int socket)
{
    Progress progress = Progress::kWaiting;
    while (fHeaderHave < sizeof(fHeaderBytes)) {
        size_t received = 0;
        if (!Receive(socket, fHeaderBytes + fHeaderHave, sizeof(fHeaderBytes) - fHeaderHave,
                &received, &progress))
            return progress;
        fHeaderHave += received;
        if (fHeaderHave < sizeof(fHeaderBytes))
            continue;
        // The announced size is checked before any body byte is read, which bounds the memory the
        // body can take.
        if (!port_socket::decode_frame_header(fHeaderBytes, &fHeader)
            || fHeader.size > PortQueue::kMaxMessageSize)
            return Progress::kBad;
    }
    return ReadBody(socket);
}

IncomingFrame::Progress IncomingFrame::ReadBody(int socket)
{
    Progress progress = Progress::kWaiting;
    char chunk[kChunkSize];
    size_t budget = kReadBudget;
    while (fBody.size() < fHeader.size) {
        // The budget limits what one call reads, so a large frame is spread over several calls.
        if (budget == 0)
            return Progress::kWaiting;
        const size_t want = std::min({fHeader.size - fBody.size(), budget, sizeof(chunk)});
        size_t received = 0;
        if (!Receive(socket, chunk, want, &received, &progress))
            return progress;
        // Room grows with what came, doubling, never past the announced size.
        const size_t needed = fBody.size() + received;
        if (fBody.capacity() < needed)
            fBody.reserve(std::min<size_t>(fHeader.size, std::max(needed, 2 * fBody.capacity())));
        fBody.insert(fBody.end(), chunk, chunk + received);
        budget -= received;
    }
    fComplete = true;
    return Progress::kComplete;
}

bool IncomingFrame::Receive(int socket, char* bytes, size_t size, size_t* received,
    Progress* progress)
{
    while (true) {
        ssize_t got = recv(socket, bytes, size, MSG_DONTWAIT);
        if (got > 0) {
            *received = size_t(got);
            return true;
        }
        // A signal interrupted the call before data came, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        *progress = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Progress::kWaiting
                                                                          : Progress::kEnded;
        return false;
    }
}

void IncomingFrame::Reset()
{
    fHeaderHave = 0;
    fHeader = {};
    // Assigning a new vector gives the memory back, whereas clear() would keep the capacity.
    fBody = std::vector<char>();
    fComplete = false;
}

} // namespace kit::kernel
