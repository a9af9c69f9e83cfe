/*
 * Carries hellos and frames between processes over Unix-domain stream sockets, and names and opens
 * the socket files where they meet. socket_path builds a path for listen_at to bind, and
 * connect_to reaches such a path, checking the peer's user before it reads and decodes the hello.
 * Both headers are fixed-size blocks with integers in the machine's own byte order, which suffices
 * because both ends run on one machine. send_all and receive_all loop because a stream may split a
 * block anywhere.
 */
#include "support/private/PortSocket.h"

#include "support/private/KernelName.h"
#include "support/private/RuntimeFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit::kernel::port_socket {

namespace {

constexpr uint32 kHelloMagic = 'KPHL';
constexpr uint32 kFrameMagic = 'KPFR';
constexpr uint32 kVersion = 1;
constexpr uint32 kModeInfinite = 0;
constexpr uint32 kModeTry = 1;
constexpr uint32 kModeDeadline = 2;
constexpr bigtime_t kHelloTimeout = 1000000;

template <typename T>
void put(std::vector<char>& bytes, size_t offset, T value)
{
    // Copying through memcpy keeps this valid at an offset that is not aligned for T.
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

template <typename T>
T get(const char* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

bool make_address(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    // The path must leave room for its terminating NUL, so one that exactly fills sun_path is
    // refused rather than cut short.
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string own_prefix()
{
    // The dash ends the number: process 12 looks for "12-" and so does not claim "123-1.port".
    return std::to_string(getpid()) + "-";
}

} // namespace

std::string folder()
{
    std::string base = runtime_folder();
    std::string path = base + "/kit-ports";
    return !base.empty() && make_private_folder(path) ? path : std::string();
}

std::string socket_path(const std::string& folder)
{
    // The serial keeps paths apart within the process, also between threads; process 812 gets
    // "812-1.port" first, then "812-2.port".
    static std::atomic<uint32> siSerial{0};
    return folder + "/" + own_prefix() + std::to_string(++siSerial) + ".port";
}

bool is_own_socket(const std::string& fileName)
{
    return fileName.rfind(own_prefix(), 0) == 0;
}

bool maker_may_run(const std::string& fileName)
{
    char* end = nullptr;
    long pid = std::strtol(fileName.c_str(), &end, 10);
    // Zero and negative numbers must not reach kill, which would take them for process groups.
    if (end == fileName.c_str() || *end != '-' || pid <= 0 || pid > INT32_MAX)
        return false;
    // Signal 0 only tests for existence. Any error but ESRCH, such as EPERM for another user's
    // process, still means that a process with this id exists.
    return kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

std::vector<char> encode_hello(const Hello& hello)
{
    std::vector<char> bytes(kHelloSize, 0);
    put(bytes, 0, kHelloMagic);
    put(bytes, 4, kVersion);
    put(bytes, 8, int32(hello.owner));
    put(bytes, 12, hello.capacity);
    std::string name = kernel_name(hello.name.c_str(), "");
    std::memcpy(bytes.data() + 16, name.data(), name.size());
    return bytes;
}

bool decode_hello(const char* bytes, Hello* hello)
{
    if (get<uint32>(bytes, 0) != kHelloMagic || get<uint32>(bytes, 4) != kVersion)
        return false;
    hello->owner = get<int32>(bytes, 8);
    hello->capacity = get<int32>(bytes, 12);
    // The length is bounded, so a name field without a NUL cannot lead the read past the hello.
    hello->name.assign(bytes + 16, strnlen(bytes + 16, B_OS_NAME_LENGTH - 1));
    return true;
}

std::vector<char> encode_frame_header(const FrameHeader& header)
{
    std::vector<char> bytes(kFrameHeaderSize, 0);
    put(bytes, 0, kFrameMagic);
    put(bytes, 4, header.code);
    // infinite wins over isTry when both are set; the deadline field counts only when neither is.
    put(bytes, 8, header.infinite ? kModeInfinite : header.isTry ? kModeTry : kModeDeadline);
    put(bytes, 12, header.size);
    put(bytes, 16, header.deadline);
    return bytes;
}

bool decode_frame_header(const char* bytes, FrameHeader* header)
{
    if (get<uint32>(bytes, 0) != kFrameMagic)
        return false;
    uint32 mode = get<uint32>(bytes, 8);
    // An unknown mode is refused here, since below it would pass for a deadline: mode 2 is the one
    // that leaves both flags false.
    if (mode > kModeDeadline)
        return false;
    header->code = get<int32>(bytes, 4);
    header->infinite = mode == kModeInfinite;
    header->isTry = mode == kModeTry;
    header->size = get<uint32>(bytes, 12);
    header->deadline = get<bigtime_t>(bytes, 16);
    return true;
}

int listen_at(const std::string& path)
{
    sockaddr_un address;
    if (!make_address(path, &address))
        return -1;
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    // A file left at this path can only be a dead process's: the path names this
    // process.
    unlink(path.c_str());
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || listen(socket, 64) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

int connect_to(const std::string& path, Hello* hello, bool* stale)
{
    *stale = false;
    sockaddr_un address;
    if (!make_address(path, &address))
        return -1;
    // Non-blocking, so that connect fails with EAGAIN when the listener's backlog is full instead
    // of waiting without limit. Only a refused connection marks the file stale; a busy owner does
    // not.
    int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return -1;
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        *stale = errno == ECONNREFUSED;
        close(socket);
        return -1;
    }
    // Blocking again, so that send_all later waits for room in the socket instead of failing with
    // EAGAIN.
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) & ~O_NONBLOCK);
    char bytes[kHelloSize];
    pid_t peer = same_user_peer(socket);
    if (peer < 0 || !receive_all(socket, bytes, sizeof(bytes), Deadline(B_RELATIVE_TIMEOUT, kHelloTimeout))
        || !decode_hello(bytes, hello)) {
        close(socket);
        return -1;
    }
    // The kernel's word on the peer's process id replaces the one the hello claims.
    hello->owner = peer;
    return socket;
}

pid_t same_user_peer(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || credentials.uid != geteuid())
        return -1;
    return credentials.pid;
}

bool send_all(int socket, const void* bytes, size_t size)
{
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; without it SIGPIPE would end the
        // process by default.
        ssize_t sent = send(socket, next, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        next += sent;
        size -= size_t(sent);
    }
    return true;
}

bool receive_all(int socket, void* bytes, size_t size, const Deadline& deadline)
{
    char* next = static_cast<char*>(bytes);
    while (size > 0) {
        int timeout = -1;
        if (!deadline.IsInfinite()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline.When() - Deadline::Clock::now()).count();
            // The cast drops part milliseconds, so one is added: with 0.4 ms left poll waits 1 ms
            // rather than spinning on 0. A deadline 5 ms past gives -4, clamped to 0, which still
            // takes bytes that have already arrived.
            timeout = int(std::clamp<int64>(left + 1, 0, INT32_MAX));
        }
        pollfd entry{socket, POLLIN, 0};
        int ready = poll(&entry, 1, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t received = recv(socket, next, size, 0);
        if (received < 0 && errno == EINTR)
            continue;
        // Zero means the peer closed before the block was complete; bytes already stored stay in
        // the buffer.
        if (received <= 0)
            return false;
        next += received;
        size -= size_t(received);
    }
    return true;
}

} // namespace kit::kernel::port_socket
