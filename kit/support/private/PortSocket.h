#pragma once

#include "support/private/Deadline.h"

#include <string>
#include <vector>

namespace kit::kernel {

// The wire form of named ports between processes of one user. A port's owner
// listens on a Unix-domain socket in the user's port folder; on every connection
// it first sends a hello naming the port, then reads frames and answers each with
// the status of writing it into the port's queue.
namespace port_socket {

struct Hello {
    std::string name;
    pid_t owner = 0;
    int32 capacity = 0;
};

// A frame's header: the message's code, how long the owner may wait for room,
// and the number of bytes that follow.
struct FrameHeader {
    int32 code = 0;
    bool infinite = true;
    bool isTry = false;
    bigtime_t deadline = 0;
    uint32 size = 0;
};

constexpr size_t kHelloSize = 16 + B_OS_NAME_LENGTH;
constexpr size_t kFrameHeaderSize = 24;

// The folder of this user's published ports, created when missing; empty when no
// safe folder can be had (one owned by another user or open to others).
std::string folder();
// A name for a new socket file of this process in folder; the port's name never
// goes into it.
std::string socket_path(const std::string& folder);
bool is_own_socket(const std::string& fileName);
// True when the process that made the socket file may still run; a file that
// nobody listens on is only removed when its maker is gone.
bool maker_may_run(const std::string& fileName);

std::vector<char> encode_hello(const Hello& hello);
bool decode_hello(const char* bytes, Hello* hello);
std::vector<char> encode_frame_header(const FrameHeader& header);
bool decode_frame_header(const char* bytes, FrameHeader* header);

// Listening socket at path; -1 when it cannot be made.
int listen_at(const std::string& path);
// Connects to path and reads the owner's hello. -1 when nobody listens there
// (stale is then set: the owner is gone), or when the peer is not this user.
int connect_to(const std::string& path, Hello* hello, bool* stale);
// The process id of the peer when it runs as this user, else -1.
pid_t same_user_peer(int socket);

bool send_all(int socket, const void* bytes, size_t size);
// Reads exactly size bytes, giving up at the deadline or when the peer closes.
bool receive_all(int socket, void* bytes, size_t size, const Deadline& deadline);

} // namespace port_socket
} // namespace kit::kernel
