#pragma once

#include "support/private/PortSocket.h"

#include <vector>

namespace kit::kernel {

// One frame from a peer's socket, gathered as its bytes arrive: the body grows
// with what has come, never ahead of it to the size the header announces, so a
// peer that announces much and sends little costs little.
class IncomingFrame {
public:
    enum class Progress {
        kWaiting,  // the frame is not complete; the socket has nothing more now
        kComplete, // Header() and Body() hold a whole frame
        kBad,      // malformed or oversized: the connection must end
        kEnded,    // the peer closed, or the socket failed
    };

    // Reads what the (non-blocking) socket holds of this frame, at most a
    // bounded amount per call so that one busy peer does not starve the others.
    Progress ReadFrom(int socket);

    // True once some bytes of a frame came and it is not complete yet.
    bool InProgress() const { return fHeaderHave > 0 && !fComplete; }

    // The bytes of memory the frame holds.
    size_t Held() const { return fBody.capacity(); }

    const port_socket::FrameHeader& Header() const { return fHeader; }
    std::vector<char>& Body() { return fBody; }

    // Makes room for the next frame.
    void Reset();

private:
    static constexpr size_t kReadBudget = 256 * 1024;
    static constexpr size_t kChunkSize = 64 * 1024;

    // Reads into bytes; false when the socket has nothing now (*progress unset)
    // or ended (*progress set).
    bool Receive(int socket, char* bytes, size_t size, size_t* received, Progress* progress);
    Progress ReadBody(int socket);

    char fHeaderBytes[port_socket::kFrameHeaderSize] = {};
    size_t fHeaderHave = 0;
    port_socket::FrameHeader fHeader;
    std::vector<char> fBody;
    bool fComplete = false;
};

} // namespace kit::kernel
