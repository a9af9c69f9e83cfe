/*
 * Tests ports that other processes find by name, each published as a socket file in a private
 * folder. Registered child functions play the other processes: the parent starts them by name, and
 * their exit code tells which step went wrong. Other tests speak the socket protocol themselves,
 * where a peer connects, reads a hello, sends a header with the body and receives a status.
 * Between them they check that stalled, malformed or surplus peers are dropped while the port goes
 * on serving the rest. Where the order between processes matters, a port named "sync" or a poll of
 * the other side's state sets it.
 */
#include <support/NamedPorts.h>
#include <support/OS.h>

#include "support/private/PortPublisher.h"
#include "support/private/PortSocket.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/ChildProcess.h"
#include "common/TempHome.h"
#include "common/Eventually.h"

namespace {

// Port timeouts count microseconds, so this is ten seconds: long enough for a slow child to start,
// yet a failed test still ends.
constexpr bigtime_t kPatience = 10000000;

std::string port_folder()
{
    return test::temp_root() + "/runtime/kit-ports";
}

bool listed(const std::string& name)
{
    // The empty prefix matches every name, so the search below sees all ports that can be found.
    std::vector<std::string> names = kit::list_named_ports("");
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Child: writes argv[2] with code argv[1] to the port named argv[0].
test::ChildRegistration sWriter("write-named", [](int, char** argv) {
    // Code 3 means that the name was not found and 4 that the write failed; the test with the
    // folder open to others relies on the 3.
    port_id port = find_port(argv[0]);
    if (port < 0)
        return 3;
    return write_port(port, std::atoi(argv[1]), argv[2], std::strlen(argv[2])) == B_OK ? 0 : 4;
});

// Child: checks that the port named argv[0], found from here, can only be written.
test::ChildRegistration sProber("probe-proxy", [](int, char** argv) {
    port_id port = find_port(argv[0]);
    if (port < 0)
        return 1;
    int32 code;
    char byte;
    port_info info;
    // Whatever would take messages from the port, look into its queue or close it belongs to the
    // owner. The plain read_port has no timeout, so it has to be refused at once or this child
    // would hang.
    if (read_port(port, &code, &byte, 1) != B_NOT_ALLOWED
        || read_port_etc(port, &code, &byte, 1, B_RELATIVE_TIMEOUT, 0) != B_NOT_ALLOWED
        || port_buffer_size(port) != B_NOT_ALLOWED || port_count(port) != B_NOT_ALLOWED
        || close_port(port) != B_NOT_ALLOWED)
        return 2;
    // The details must be the owner's and not the child's: the parent created the port, with the
    // capacity of 7 that is expected here.
    if (get_port_info(port, &info) != B_OK || info.team != getppid() || info.capacity != 7
        || std::strcmp(info.name, argv[0]) != 0)
        return 3;
    // A second lookup must return the proxy that exists already, not a new one.
    if (find_port(argv[0]) != port)
        return 4;
    return 0;
});

// Child: publishes a port named argv[0] and ends when a message arrives on it.
test::ChildRegistration sOwner("own-port", [](int, char** argv) {
    port_id port = create_port(4, argv[0]);
    int32 code;
    char byte;
    // The limit on the wait keeps this child from outliving a test that failed before writing to
    // it.
    return read_port_etc(port, &code, &byte, 1, B_RELATIVE_TIMEOUT, kPatience) >= 0 ? 0 : 1;
});

// Child: meets a full port: a try and a timed write fail, then after telling the
// owner through the port "sync", an unbounded write waits for room.
test::ChildRegistration sPusher("push-full", [](int, char** argv) {
    port_id port = find_port(argv[0]);
    port_id sync = find_port("sync");
    if (port < 0 || sync < 0)
        return 1;
    // A timeout of 0 is a mere try and fails with B_WOULD_BLOCK, while 30000 µs passes and gives
    // B_TIMED_OUT. Neither message may turn up in the port later.
    if (write_port_etc(port, 1, "try", 3, B_RELATIVE_TIMEOUT, 0) != B_WOULD_BLOCK)
        return 2;
    if (write_port_etc(port, 1, "timed", 5, B_RELATIVE_TIMEOUT, 30000) != B_TIMED_OUT)
        return 3;
    // The signal goes out before the write that blocks, so the parent learns only that this write
    // is about to start.
    write_port(sync, 0, nullptr, 0);
    return write_port(port, 2, "last", 4) == B_OK ? 0 : 4;
});

// Child: a write to the full port named argv[0] that may wait argv[1] µs must
// time out in about that time.
test::ChildRegistration sTimedWriter("write-timed", [](int, char** argv) {
    port_id port = find_port(argv[0]);
    if (port < 0)
        return 1;
    const bigtime_t timeout = std::atoll(argv[1]);
    const bigtime_t start = system_time();
    status_t status = write_port_etc(port, 1, "timed", 5, B_RELATIVE_TIMEOUT, timeout);
    if (status != B_TIMED_OUT)
        return 2;
    // Half a second of slack covers a busy machine: with a timeout of 200000 µs the call must
    // return within 700000 µs.
    return system_time() - start < timeout + 500000 ? 0 : 3;
});

// True once the process pid waits in poll, as a remote writer waits for its
// answer.
bool waits_in_poll(pid_t pid)
{
    // The file starts with the number of the system call the process is blocked in, or with the
    // word "running". The numbers differ between architectures, so the two below hold only where
    // they mean a poll. A process that is gone gives no number and counts as not waiting.
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    std::string number;
    return syscall >> number && (number == "7" || number == "271");
}

std::string read_text(port_id port, int32* code)
{
    char buffer[256];
    ssize_t size = read_port_etc(port, code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, kPatience);
    // A failure becomes text that matches no expected message, so the comparison in the test
    // prints the error code.
    return size >= 0 ? std::string(buffer, size_t(size)) : "error " + std::to_string(size);
}

// The socket file of the port that process pid published.
std::string socket_file_of(pid_t pid, const std::string& folder = port_folder())
{
    // The dash ends the number, so process 12 does not match a file of process 123. The first
    // match wins, which is enough while a process publishes a single port. The folder must exist,
    // or the iterator throws.
    std::string prefix = std::to_string(pid) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return entry.path();
    }
    return "";
}

std::string own_socket_file()
{
    return socket_file_of(getpid());
}

int raw_connect(const std::string& path)
{
    int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most all but one byte are copied, so the path stays
    // terminated; a longer one would be cut off.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

// A connection to a published port that has read the owner's hello; -1 when the
// owner does not greet within a few seconds.
int greeted_connection(const std::string& path)
{
    int socket = raw_connect(path);
    if (socket < 0)
        return -1;
    // The time limit stays on the socket, so later waits for an answer on this connection also
    // give up after five seconds.
    timeval patience{5, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    char hello[kit::kernel::port_socket::kHelloSize];
    // MSG_WAITALL gathers a hello that arrives in pieces; a shorter result means that the owner
    // closed, failed or took too long.
    if (recv(socket, hello, sizeof(hello), MSG_WAITALL) != ssize_t(sizeof(hello))) {
        close(socket);
        return -1;
    }
    return socket;
}

} // namespace

TEST(NamedPorts, AnotherProcessWritesCodeAndBytes)
{
    port_id port = create_port(100, "TOVALIIAPPort");
    ASSERT_GT(port, 0);
    pid_t child = test::start_child("write-named", {"TOVALIIAPPort", "1718579824", "flattened bytes"});
    int32 code = 0;
    // The read itself waits for the child, so nothing else has to order the two processes.
    EXPECT_EQ(read_text(port, &code), "flattened bytes");
    EXPECT_EQ(code, 1718579824);
    EXPECT_EQ(test::wait_child(child), 0);
    delete_port(port);
}

TEST(NamedPorts, AProxyCanOnlyBeWritten)
{
    // The capacity of 7 is the value the child compares with.
    port_id port = create_port(7, "probed port");
    EXPECT_EQ(test::wait_child(test::start_child("probe-proxy", {"probed port"})), 0);
    delete_port(port);
}

TEST(NamedPorts, ListedWhileTheOwnerLives)
{
    pid_t child = test::start_child("own-port", {"app/x-child"});
    ASSERT_TRUE(test::eventually([] { return listed("app/x-child"); }, std::chrono::seconds(10)));
    EXPECT_FALSE(listed("app/x-other"));
    std::vector<std::string> prefixed = kit::list_named_ports("app/");
    EXPECT_EQ(prefixed, std::vector<std::string>{"app/x-child"});

    port_id proxy = find_port("app/x-child");
    ASSERT_GT(proxy, 0);
    // Any message ends the child. Its name must then disappear from the list and from lookups, and
    // writing to the proxy found earlier must fail.
    ASSERT_EQ(write_port(proxy, 0, "q", 1), B_OK);
    EXPECT_EQ(test::wait_child(child), 0);
    EXPECT_FALSE(listed("app/x-child"));
    EXPECT_EQ(find_port("app/x-child"), B_NAME_NOT_FOUND);
    EXPECT_EQ(write_port(proxy, 0, "q", 1), B_BAD_PORT_ID);
    // Unlike close_port, which a proxy refuses, delete_port works: it drops this process's own
    // handle, even after the owner has gone.
    EXPECT_EQ(delete_port(proxy), B_OK);
}

TEST(NamedPorts, OwnNamedPortsAreListed)
{
    port_id port = create_port(3, "app/x-self");
    EXPECT_TRUE(listed("app/x-self"));
    delete_port(port);
    EXPECT_FALSE(listed("app/x-self"));
    // Deleting the port must also remove its socket file, and no other port of this process may
    // have left one behind.
    EXPECT_EQ(own_socket_file(), "");
}

TEST(NamedPorts, RemoteWritersWaitForRoom)
{
    port_id port = create_port(1, "full port");
    port_id sync = create_port(1, "sync");
    // One message fills the port, so every write by the child meets it full.
    ASSERT_EQ(write_port(port, 0, "filler", 6), B_OK);
    pid_t child = test::start_child("push-full", {"full port"});

    int32 code;
    char byte;
    ASSERT_GE(read_port_etc(sync, &code, &byte, 1, B_RELATIVE_TIMEOUT, kPatience), 0);
    // The child's last write gets 20 ms to arrive. If it were queued past the capacity, the count
    // below would be 2.
    snooze(20000);
    EXPECT_EQ(port_count(port), 1);
    EXPECT_EQ(read_text(port, &code), "filler");
    // "last" comes directly after "filler", which shows that neither "try" nor "timed" was kept.
    EXPECT_EQ(read_text(port, &code), "last");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(test::wait_child(child), 0);
    EXPECT_EQ(port_count(port), 0);
    delete_port(port);
    delete_port(sync);
}

TEST(NamedPorts, HostileFramesAreDroppedAndThePortKeepsWorking)
{
    port_id port = create_port(10, "target");
    std::string path = own_socket_file();
    ASSERT_FALSE(path.empty());

    kit::kernel::port_socket::FrameHeader oversized;
    oversized.size = 0xFFFFFFF0u;
    kit::kernel::port_socket::FrameHeader truncated;
    truncated.size = 100;
    std::vector<char> badMode = kit::kernel::port_socket::encode_frame_header(truncated);
    badMode[8] = 9;
    // The frames are, in order: 64 bytes that are no header, a header announcing almost 4 GiB, a
    // body that breaks off, a header with one byte altered, and three bytes that end before a
    // header is complete.
    std::vector<std::vector<char>> frames = {
        std::vector<char>(64, 'x'),
        kit::kernel::port_socket::encode_frame_header(oversized),
        kit::kernel::port_socket::encode_frame_header(truncated),
        badMode,
        std::vector<char>(3, 'K'),
    };
    // Only 10 of the 100 announced bytes follow, so the owner meets the end of the stream inside
    // the body.
    frames[2].insert(frames[2].end(), 10, 'y');
    for (const std::vector<char>& frame : frames) {
        int socket = raw_connect(path);
        ASSERT_GE(socket, 0);
        char hello[kit::kernel::port_socket::kHelloSize];
        ASSERT_EQ(recv(socket, hello, sizeof(hello), MSG_WAITALL), ssize_t(sizeof(hello)));
        // The owner may close at any moment; without MSG_NOSIGNAL a write to the closed socket
        // would end the whole test program.
        send(socket, frame.data(), frame.size(), MSG_NOSIGNAL);
        // Closing only the sending side marks the end of the frame and still lets an answer
        // through. Reading 0 bytes then means that the owner closed without one.
        shutdown(socket, SHUT_WR);
        char answer;
        EXPECT_EQ(recv(socket, &answer, 1, 0), 0) << "the owner answered a bad frame";
        close(socket);
    }
    EXPECT_EQ(port_count(port), 0);

    pid_t child = test::start_child("write-named", {"target", "5", "still works"});
    int32 code = 0;
    EXPECT_EQ(read_text(port, &code), "still works");
    EXPECT_EQ(test::wait_child(child), 0);
    delete_port(port);
}

TEST(NamedPorts, StaleSocketsAreRemoved)
{
    // No port has been created in this test, so the folder may be missing; if it exists, mkdir
    // fails harmlessly.
    mkdir(port_folder().c_str(), 0700);
    std::string stale = port_folder() + "/999999-1.port";
    int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing a bound socket does not remove its file, which leaves what a dead owner would. The
    // number in the name must not belong to a living process.
    close(socket);
    ASSERT_TRUE(std::filesystem::exists(stale));

    // Looking up any name clears the dead file, even though the name has nothing to do with it.
    EXPECT_EQ(find_port("anything"), B_NAME_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST(NamedPorts, AFolderOpenToOthersIsNotUsed)
{
    mkdir(port_folder().c_str(), 0700);
    // The explicit chmod sets the mode whether or not the folder existed before, and whatever the
    // umask is.
    chmod(port_folder().c_str(), 0755);
    port_id port = create_port(2, "unpublished");
    ASSERT_GT(port, 0);
    EXPECT_EQ(own_socket_file(), "");
    // Exit code 3 is the child's failed lookup: the port works inside this process but is not
    // published.
    EXPECT_EQ(test::wait_child(test::start_child("write-named", {"unpublished", "1", "x"})), 3);
    EXPECT_EQ(write_port(port, 1, "local", 5), B_OK);
    EXPECT_EQ(port_count(port), 1);
    delete_port(port);
}

namespace {

size_t thread_count()
{
    size_t count = 0;
    // Linux lists one entry here for each thread of the process.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        count++;
    return count;
}

size_t resident_kib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The six characters of "VmRSS:" are skipped; stoul passes over the blanks and stops at
        // the unit, so the result is in KiB.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
    }
    return 0;
}


// The announced size is separate from the body so that a test can promise more than it sends.
std::vector<char> frame_of(int32 code, const std::string& body, uint32 announced)
{
    kit::kernel::port_socket::FrameHeader header;
    header.code = code;
    header.size = announced;
    std::vector<char> frame = kit::kernel::port_socket::encode_frame_header(header);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// True when the owner closed socket within timeout; bytes it never read make
// the end a reset.
bool closed_by_owner(int socket, int timeoutMs)
{
    pollfd entry{socket, POLLIN, 0};
    char byte;
    // A timeout of 0 only looks at the present state. A closed socket polls as readable, so the
    // recv has to tell an end from data; a data byte is consumed and counts as still open.
    if (poll(&entry, 1, timeoutMs) != 1)
        return false;
    ssize_t got = recv(socket, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

status_t send_and_answer(int socket, int32 code, const std::string& body)
{
    std::vector<char> frame = frame_of(code, body, uint32(body.size()));
    // B_ERROR stands for a failed exchange as well as for an owner's answer of that value, so
    // callers compare with B_OK.
    status_t answer = B_ERROR;
    if (send(socket, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())
        || recv(socket, &answer, sizeof(answer), MSG_WAITALL) != ssize_t(sizeof(answer)))
        return B_ERROR;
    return answer;
}

} // namespace

TEST(NamedPorts, ManyIdleConnectionsAddNoThreads)
{
    port_id port = create_port(10, "busy port");
    std::string path = own_socket_file();
    ASSERT_FALSE(path.empty());
    // Counted after the port is published, so threads started for publishing are included and 200
    // peers may add one at most.
    const size_t before = thread_count();
    std::vector<int> sockets;
    for (int i = 0; i < 200; i++) {
        sockets.push_back(greeted_connection(path));
        ASSERT_GE(sockets.back(), 0);
    }
    EXPECT_LE(thread_count(), before + 1);
    // A peer from the middle of the crowd shows that the connections are still served and not
    // merely held open.
    EXPECT_EQ(send_and_answer(sockets[123], 9, "among many"), B_OK);
    int32 code = 0;
    EXPECT_EQ(read_text(port, &code), "among many");
    for (int socket : sockets)
        close(socket);
    delete_port(port);
}

TEST(NamedPorts, StalledBigFramesCostLittleAndTheirPeersAreClosed)
{
    port_id port = create_port(10, "stalled port");
    std::string path = own_socket_file();
    ASSERT_FALSE(path.empty());
    int idle = greeted_connection(path);
    ASSERT_GE(idle, 0);
    // Measured after the first connection, so the cost of setting up is not counted against the
    // stalled frames.
    const size_t before = resident_kib();
    std::vector<int> stalled;
    for (int i = 0; i < 32; i++) {
        int socket = greeted_connection(path);
        ASSERT_GE(socket, 0);
        // Each frame announces 16 MiB but carries 14 bytes. Reserving and filling the announced
        // size for 32 peers would take 512 MiB, while the check below allows 32 MiB.
        std::vector<char> frame = frame_of(1, "only the start", 16 * 1024 * 1024);
        ASSERT_EQ(send(socket, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
        stalled.push_back(socket);
    }
    // The owner answers the idle peer only after reading what came before.
    EXPECT_EQ(send_and_answer(idle, 3, "in between"), B_OK);
    EXPECT_LT(resident_kib(), before + 32 * 1024) << "32 announced 16 MiB frames were buffered";

    // A closed socket goes on reading as closed, so asking all peers again in each round does no
    // harm.
    EXPECT_TRUE(test::eventually([&] {
        return std::all_of(stalled.begin(), stalled.end(),
            [](int socket) { return closed_by_owner(socket, 0); });
    }, std::chrono::seconds(10)));
    for (int socket : stalled)
        close(socket);
    // The idle peer has no frame under way, so the limit that ended the others must not apply to
    // it, however long it is silent.
    EXPECT_FALSE(closed_by_owner(idle, 0)) << "an idle peer was closed";
    EXPECT_EQ(send_and_answer(idle, 4, "after the stall"), B_OK);
    int32 code = 0;
    EXPECT_EQ(read_text(port, &code), "in between");
    EXPECT_EQ(read_text(port, &code), "after the stall");
    EXPECT_EQ(port_count(port), 0);
    close(idle);
    delete_port(port);
}

TEST(NamedPorts, ATimedWriteBehindAWaitingOneStillTimesOut)
{
    port_id port = create_port(1, "crowded port");
    ASSERT_EQ(write_port(port, 0, "filler", 6), B_OK);
    pid_t patient = test::start_child("write-named", {"crowded port", "2", "patient"});
    // Once the child waits for its answer, its frame is ahead of the timed one; started together,
    // the two could arrive in either order.
    ASSERT_TRUE(test::eventually([&] { return waits_in_poll(patient); }, std::chrono::seconds(10)));
    // The waiting frame has been sent; now one that may wait only a little.
    EXPECT_EQ(test::wait_child(test::start_child("write-timed", {"crowded port", "200000"})), 0);

    int32 code = 0;
    EXPECT_EQ(read_text(port, &code), "filler");
    // The next message is "patient" and the port is empty after it, so the write that timed out
    // was not delivered late.
    EXPECT_EQ(read_text(port, &code), "patient");
    EXPECT_EQ(test::wait_child(patient), 0);
    EXPECT_EQ(port_count(port), 0);
    delete_port(port);
}

TEST(NamedPorts, AFrameFedAByteNowAndThenIsClosedWhenItTakesTooLongAsAWhole)
{
    port_id port = create_port(10, "dripped port");
    std::string path = own_socket_file();
    int idle = greeted_connection(path);
    int dripping = greeted_connection(path);
    ASSERT_GE(idle, 0);
    ASSERT_GE(dripping, 0);
    // Only the header goes out, announcing 1024 bytes. At one byte every 200 ms the body would
    // need about 205 seconds.
    std::vector<char> header = frame_of(1, "", 1024);
    ASSERT_EQ(send(dripping, header.data(), header.size(), MSG_NOSIGNAL), ssize_t(header.size()));

    // Four times the owner's limit for a frame leaves room for delays and still ends the loop if
    // the peer is never closed.
    const bigtime_t giveUp = system_time()
        + 4 * std::chrono::microseconds(kit::kernel::PortPublisher::kFrameTimeout).count();
    bool closed = false;
    while (!closed && system_time() < giveUp) {
        // Each byte is progress, so a limit that started afresh with every byte would not run out.
        // Only one on the whole frame closes this peer.
        send(dripping, "d", 1, MSG_NOSIGNAL);
        closed = closed_by_owner(dripping, 200);
    }
    EXPECT_TRUE(closed) << "a peer that sends a byte now and then kept its frame open";
    EXPECT_EQ(send_and_answer(idle, 2, "still served"), B_OK);
    int32 code = 0;
    EXPECT_EQ(read_text(port, &code), "still served");
    EXPECT_EQ(port_count(port), 0);
    close(dripping);
    close(idle);
    delete_port(port);
}

TEST(NamedPorts, FramesBeyondTheBudgetOfUnfinishedBytesCloseTheNewestPeer)
{
    port_id port = create_port(10, "budget port");
    std::string path = own_socket_file();
    constexpr size_t kFrame = kit::kernel::PortQueue::kMaxMessageSize;
    // The division gives the number of whole frames that fit the budget, and the loop below runs
    // to kKept inclusive to make one peer too many.
    constexpr size_t kKept = kit::kernel::PortPublisher::kHeldBudget / kFrame;
    const std::string allButOne(kFrame - 1, 'b');
    // Each peer sends all of its frame but the last byte; one more than the
    // budget holds is one too many.
    std::vector<int> peers;
    for (size_t i = 0; i <= kKept; i++) {
        int socket = greeted_connection(path);
        ASSERT_GE(socket, 0);
        std::vector<char> frame = frame_of(int32(i), allButOne, uint32(kFrame));
        // The result is not checked, because the owner may close the last peer while its frame is
        // still being sent.
        send(socket, frame.data(), frame.size(), MSG_NOSIGNAL);
        peers.push_back(socket);
    }
    EXPECT_TRUE(closed_by_owner(peers.back(), 5000)) << "the peer beyond the budget was kept";
    for (size_t i = 0; i < kKept; i++) {
        SCOPED_TRACE(i);
        status_t answer = B_ERROR;
        // The missing byte completes the frame, and B_OK shows that the earlier peers lost nothing
        // when the newest was closed.
        EXPECT_EQ(send(peers[i], "b", 1, MSG_NOSIGNAL), 1);
        EXPECT_EQ(recv(peers[i], &answer, sizeof(answer), MSG_WAITALL), ssize_t(sizeof(answer)));
        EXPECT_EQ(answer, B_OK);
    }
    // The port's capacity of 10 must be at least kKept, or some of these answers would have to
    // wait for room.
    EXPECT_EQ(port_count(port), ssize_t(kKept));
    for (int socket : peers)
        close(socket);
    delete_port(port);
}

namespace {

// The few descriptors a child that owns a port may have.
void lower_descriptor_limit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Only the soft limit is lowered, and only for the calling child. It is set before the port is
    // created, so publishing runs under it too.
    limit.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Child: owns the port named argv[0] with few descriptors; ends once a message
// of code 2 arrives, when it still has descriptors of its own.
test::ChildRegistration sCrowdedOwner("crowded-owner", [](int, char** argv) {
    lower_descriptor_limit();
    port_id port = create_port(4, argv[0]);
    int32 code = 0;
    char buffer[64];
    // Messages of other codes are read and dropped, so the parent can write once before the flood
    // without ending this child.
    while (code != 2) {
        if (read_port_etc(port, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 3 * kPatience) < 0)
            return 1;
    }
    std::vector<int> files;
    for (int i = 0; i < 8; i++)
        files.push_back(open("/dev/null", O_RDONLY));
    // Eight files opened at once prove that the flood of peers left descriptors for the owner's
    // own use.
    const bool haveFiles = std::all_of(files.begin(), files.end(), [](int fd) { return fd >= 0; });
    for (int fd : files)
        close(fd);
    if (!haveFiles)
        return 2;
    // Publishing a further port needs descriptors as well, so this must work while the flooding
    // peers are still connected.
    port_id later = create_port(2, "published later");
    return later > 0 && listed("published later") ? 0 : 3;
});

// Child: owns the port named argv[0], uses up every descriptor it may have,
// tells "sync" so, and ends once a message of code 5 arrives.
test::ChildRegistration sFullOwner("full-owner", [](int, char** argv) {
    lower_descriptor_limit();
    port_id port = create_port(4, argv[0]);
    // The port "sync" is looked up and written to while descriptors are left, because the second
    // message to it must go out when there are none.
    port_id sync = find_port("sync");
    if (port < 0 || sync < 0 || write_port(sync, 0, "published", 9) != B_OK)
        return 1;
    // These connections give the owner something idle to close later. Both ends lie in this
    // process, so each uses two of its descriptors.
    std::vector<int> idle;
    for (int i = 0; i < 3; i++)
        idle.push_back(greeted_connection(socket_file_of(getpid(), kit::kernel::port_socket::folder())));
    // Every path a message takes runs once while there are descriptors: checks
    // that the sanitizers make on a first run need one.
    int32 code = 0;
    char buffer[64];
    if (send_and_answer(idle[0], 1, "warm") != B_OK
        || read_port_etc(port, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, kPatience) < 0)
        return 4;
    std::vector<int> filler;
    // The loop ends with the first failed open, and from then on a new descriptor is available
    // only after another has been closed.
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;)
        filler.push_back(fd);
    if (write_port(sync, 0, "full", 4) != B_OK)
        return 2;
    // The parent's message can arrive only if the owner makes room for its connection, as the
    // filler files stay open until after this read.
    ssize_t size = read_port_etc(port, &code, buffer, sizeof(buffer), B_RELATIVE_TIMEOUT, 3 * kPatience);
    for (int fd : filler)
        close(fd);
    return size >= 0 && code == 5 ? 0 : 3;
});

} // namespace

// However many idle peers connect, the owner keeps most of its descriptors: the
// peers idle the longest are closed, and a writer whose connection was closed
// that way still reaches the port.
TEST(NamedPorts, IdlePeersBeyondTheBoundAreClosedOldestFirst)
{
    pid_t child = test::start_child("crowded-owner", {"crowded owner"});
    ASSERT_TRUE(test::eventually([] { return listed("crowded owner"); }, std::chrono::seconds(10)));
    port_id proxy = find_port("crowded owner");
    ASSERT_GT(proxy, 0);
    // This opens the writer's connection before the flood, which makes it older than all the
    // flood's peers. Code 1 keeps the child running.
    ASSERT_EQ(write_port(proxy, 1, "first", 5), B_OK);

    const std::string path = socket_file_of(child);
    std::vector<int> flood;
    // A hundred peers exceed the child's limit of 64 descriptors, so it cannot hold them all, yet
    // each one must be greeted.
    for (int i = 0; i < 100; i++) {
        flood.push_back(greeted_connection(path));
        EXPECT_GE(flood.back(), 0) << "connection " << i << " was not greeted";
    }
    EXPECT_TRUE(closed_by_owner(flood.front(), 5000)) << "the oldest idle peer was kept";
    EXPECT_FALSE(closed_by_owner(flood.back(), 0)) << "the newest peer was closed";
    // The proxy's old connection should be gone by now, so this write has to reach the port over a
    // new one; code 2 then lets the child finish.
    EXPECT_EQ(write_port(proxy, 2, "after the flood", 15), B_OK);
    EXPECT_EQ(test::wait_child(child), 0);
    for (int socket : flood)
        close(socket);
    delete_port(proxy);
}

// An owner left without a single free descriptor still takes a new peer, in
// place of the connection idle the longest.
TEST(NamedPorts, AnOwnerWithoutFreeDescriptorsStillTakesANewPeer)
{
    // A capacity of 2 holds both of the child's messages, so it does not wait for this side to
    // read.
    port_id sync = create_port(2, "sync");
    pid_t child = test::start_child("full-owner", {"full owner"});
    int32 code = 0;
    EXPECT_EQ(read_text(sync, &code), "published");
    // Only after "full" is it certain that the child has no descriptor left; connecting earlier
    // would not test anything.
    EXPECT_EQ(read_text(sync, &code), "full");
    port_id port = find_port("full owner");
    ASSERT_GT(port, 0);
    EXPECT_EQ(write_port(port, 5, "through", 7), B_OK);
    EXPECT_EQ(test::wait_child(child), 0);
    delete_port(port);
    delete_port(sync);
}
