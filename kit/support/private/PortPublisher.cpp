/*
 * Runs the listening side of a named port. The event thread loops over one epoll set holding the
 * listener, a wake-up eventfd and the peers' sockets: it greets new peers, gathers their frames
 * and tries to queue each complete one at once. Frames that find the queue full pass as jobs to
 * the writer thread, which returns them through a finished list and the eventfd. Only the event
 * thread touches the connection table while it runs; the two job lists are shared under a lock. A
 * socket whose job is with the writer must stay open until that job comes back.
 */
#include "support/private/PortPublisher.h"

#include "support/private/PortSocket.h"
#include "support/private/PublishedFiles.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit::kernel {

namespace {

std::vector<char> hello_for(const PortQueue& queue)
{
    return port_socket::encode_hello(port_socket::Hello{queue.Name(), getpid(), queue.Capacity()});
}

// The key comes back with each event and tells Run() what is ready. Events are level-triggered, so
// a socket with bytes left over after one bounded read is reported again.
bool watch(int events, int socket, uint64_t key)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = key;
    return epoll_ctl(events, EPOLL_CTL_ADD, socket, &event) == 0;
}

// Sends all of a small answer or nothing that counts: a peer that does not read
// its answers fills its socket and is dropped rather than waited for.
bool send_now(int socket, const void* bytes, size_t size)
{
    ssize_t sent;
    do {
        sent = send(socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (sent < 0 && errno == EINTR);
    return sent == ssize_t(size);
}

// Closes a peer's socket so that it reads the end of the stream: bytes it sent
// that were never read would make it see a reset instead.
void end_connection(int socket)
{
    shutdown(socket, SHUT_RDWR);
    char unread[4096];
    // Draining stops after 16 reads, 64 KiB at most, so a peer that keeps sending cannot hold the
    // thread here.
    for (int i = 0; i < 16 && recv(socket, unread, sizeof(unread), MSG_DONTWAIT) > 0; i++) {
    }
    close(socket);
}

} // namespace

std::atomic<int> PortPublisher::sConnections{0};

std::shared_ptr<PortPublisher> PortPublisher::Publish(std::shared_ptr<PortQueue> queue)
{
    std::string folder = port_socket::folder();
    if (folder.empty())
        return nullptr;
    std::string path = port_socket::socket_path(folder);
    int listener = port_socket::listen_at(path);
    if (listener < 0)
        return nullptr;
    int events = epoll_create1(EPOLL_CLOEXEC);
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (events < 0 || wake < 0 || !watch(events, listener, kListenerKey)
        || !watch(events, wake, kWakeKey)) {
        for (int fd : {listener, events, wake}) {
            if (fd >= 0)
                close(fd);
        }
        unlink(path.c_str());
        return nullptr;
    }
    std::shared_ptr<PortPublisher> publisher(
        new PortPublisher(std::move(queue), path, listener, events, wake));
    PublishedFiles::Default().Add(path);
    // The thread starts only once the object is fully built. It holds a plain pointer, which stays
    // valid because the destructor joins it through Stop().
    publisher->fEventThread = std::thread(&PortPublisher::Run, publisher.get());
    return publisher;
}

// fHello is built from the member fQueue, not from the parameter, which has been moved from by
// then; this relies on fQueue being declared before fHello.
PortPublisher::PortPublisher(std::shared_ptr<PortQueue> queue, std::string path, int listener,
    int events, int wake)
    : fQueue(std::move(queue)), fPath(std::move(path)), fListener(listener), fEvents(events),
      fWake(wake), fHello(hello_for(*fQueue))
{
}

PortPublisher::~PortPublisher()
{
    Stop();
}

// Later calls return at once. The event thread is joined first because it is the one that may
// start the writer thread; after both joins the connections can be closed without a lock, and the
// eventfd goes last because the writer still signals through it.
void PortPublisher::Stop()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (fStopped)
            return;
        fStopped = true;
        fStopping = true;
        fJobsChanged.notify_all();
    }
    PublishedFiles::Default().Remove(fPath);
    Wake();
    if (fEventThread.joinable())
        fEventThread.join();
    if (fWriterThread.joinable())
        fWriterThread.join();
    for (auto& [key, connection] : fConnections)
        end_connection(connection.socket);
    sConnections -= int(fConnections.size());
    fConnections.clear();
    for (int fd : {fListener, fEvents, fWake})
        close(fd);
}

void PortPublisher::Wake()
{
    // Several wake-ups before the next read merge into one event. A failed write on a full counter
    // loses nothing, since the eventfd is then readable anyway.
    uint64_t one = 1;
    ssize_t written = write(fWake, &one, sizeof(one));
    (void)written;
}

void PortPublisher::Run()
{
    epoll_event events[kMaxEvents];
    while (!fStopping) {
        int count = epoll_wait(fEvents, events, kMaxEvents, MillisecondsToNextDeadline());
        // An interrupted wait is no error: the event loop below is skipped and overdue peers are
        // still checked.
        if (count < 0 && errno != EINTR)
            return;
        for (int i = 0; i < count && !fStopping; i++) {
            const uint64_t key = events[i].data.u64;
            if (key == kListenerKey) {
                Accept();
            } else if (key == kWakeKey) {
                uint64_t ignored;
                // The first read resets the counter and the next one fails, ending the loop.
                // Draining comes before the finished list is taken, so a job finished later raises
                // a new event.
                while (read(fWake, &ignored, sizeof(ignored)) > 0) {
                }
                TakeFinishedJobs();
            } else {
                Serve(key);
            }
        }
        CloseOverdue();
    }
}

int PortPublisher::ConnectionBound()
{
    // A quarter of the descriptors the process may have, so that the rest stay
    // its own whatever its peers do.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1024;
    // A limit of 1024 descriptors gives 256 connections, 8192 gives the cap of 1024, and 10 gives
    // the floor of 4.
    return int(std::clamp<rlim_t>(limit.rlim_cur / 4, 4, 1024));
}

bool PortPublisher::Connection::Idle() const
{
    if (resting || frame.InProgress())
        return false;
    // Bytes that came but were not read yet make a frame that has begun; a peer
    // that has closed its end is as good as idle.
    char byte;
    const ssize_t got = recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

int PortPublisher::MillisecondsToNextDeadline() const
{
    std::optional<Clock::time_point> first;
    for (const auto& [key, connection] : fConnections) {
        if (!connection.resting && connection.frame.InProgress())
            first = std::min(first.value_or(connection.frameStart), connection.frameStart);
    }
    if (!first)
        return -1;
    // A frame begun 1200 ms ago leaves 1800 ms. Rounding up keeps a remainder below one
    // millisecond from becoming 0, which would make the loop spin until the deadline. Without a
    // frame in progress, -1 lets epoll_wait block indefinitely.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*first + kFrameTimeout - Clock::now());
    return int(std::max<int64_t>(left.count(), 0));
}

void PortPublisher::Accept()
{
    fReserve.Take();
    int socket = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // When accepting fails for lack of descriptors or memory, the peer stays in the backlog and
    // the listener stays readable, so without the pause the event loop would spin.
    if (socket < 0 && (errno == EMFILE || errno == ENFILE))
        socket = AcceptWithReserve();
    else if (socket < 0 && (errno == ENOBUFS || errno == ENOMEM))
        snooze(kRetryDelay);
    if (socket >= 0)
        Greet(socket);
}

int PortPublisher::AcceptWithReserve()
{
    if (!fReserve.Held()) {
        // Nothing to take the peer with: the port stays published and tries again.
        snooze(kRetryDelay);
        return -1;
    }
    fReserve.Release();
    int socket = accept4(fListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    // The new peer used up the descriptor that the reserve gave back, so an idle connection must
    // go to let the reserve be taken again; if none is idle, the new peer goes instead. Key 0
    // belongs to the listener, so no connection is spared.
    if (socket >= 0 && !CloseOldestIdle(0)) {
        end_connection(socket);
        socket = -1;
    }
    fReserve.Take();
    return socket;
}

// The peer enters the table only after its user was checked, the greeting was sent and the socket
// is watched, so a failure before that needs just a close. Keys only grow and are not reused.
void PortPublisher::Greet(int socket)
{
    const uint64_t key = fNextKey++;
    if (port_socket::same_user_peer(socket) < 0 || !send_now(socket, fHello.data(), fHello.size())
        || !watch(fEvents, socket, key)) {
        close(socket);
        return;
    }
    Connection& connection = fConnections[key];
    connection.socket = socket;
    connection.lastActive = Clock::now();
    sConnections++;
    // The count spans all ports, but only this port's connections can be closed here. When none of
    // them is idle, the newcomer itself has to go.
    while (sConnections > ConnectionBound()) {
        if (!CloseOldestIdle(key)) {
            Close(key);
            return;
        }
    }
}

bool PortPublisher::CloseOldestIdle(uint64_t keep)
{
    std::optional<uint64_t> oldest;
    for (const auto& [key, connection] : fConnections) {
        if (key != keep && connection.Idle()
            && (!oldest || connection.lastActive < fConnections.at(*oldest).lastActive))
            oldest = key;
    }
    // Closing erases from the map, so it waits until the loop over the map is done.
    if (oldest)
        Close(*oldest);
    return oldest.has_value();
}

void PortPublisher::Serve(uint64_t key)
{
    auto found = fConnections.find(key);
    // The connection may have been closed by an earlier event of the same batch; since its key is
    // not reused, the lookup then finds nothing.
    if (found == fConnections.end() || found->second.resting)
        return;
    Connection& connection = found->second;
    connection.lastActive = Clock::now();
    const bool begun = connection.frame.InProgress();
    const IncomingFrame::Progress progress = connection.frame.ReadFrom(connection.socket);
    // The start is set only when a frame begins, so a peer that trickles one byte a second is
    // still closed about three seconds after its first.
    if (!begun && connection.frame.InProgress())
        connection.frameStart = connection.lastActive;
    CountArriving(connection);
    switch (progress) {
        case IncomingFrame::Progress::kWaiting:
            // This may close the very connection just served, so its reference must not be used
            // afterwards.
            KeepWithinBudget();
            return;
        case IncomingFrame::Progress::kComplete:
            if (Deliver(key, connection))
                return;
            break;
        case IncomingFrame::Progress::kBad:
        case IncomingFrame::Progress::kEnded:
            break;
    }
    Close(key);
}

void PortPublisher::CountArriving(Connection& connection)
{
    // Replaces the connection's old share with its present one: growing from 64 KiB to 128 KiB
    // adds 64 KiB to the total. The old share is part of fHeld, so the unsigned subtraction cannot
    // wrap.
    fHeld = fHeld - connection.arriving + connection.frame.Held();
    connection.arriving = connection.frame.Held();
}

void PortPublisher::KeepWithinBudget()
{
    while (fHeld > kHeldBudget) {
        // The map is ordered by growing key, so searching from the back finds the newest peer.
        // Resting connections are passed over because the writer thread still uses their sockets.
        auto newest = std::find_if(fConnections.rbegin(), fConnections.rend(),
            [](const auto& entry) { return !entry.second.resting && entry.second.arriving > 0; });
        if (newest == fConnections.rend())
            return;
        Close(newest->first);
    }
}

bool PortPublisher::Deliver(uint64_t key, Connection& connection)
{
    const port_socket::FrameHeader header = connection.frame.Header();
    std::vector<char>& body = connection.frame.Body();
    Written written = Write(*fQueue, connection.socket, header, body, Deadline(B_RELATIVE_TIMEOUT, 0));
    // A peer that asked for a try gets B_WOULD_BLOCK as its answer; any other peer that finds the
    // queue full has its frame handed to the writer thread.
    if (written.status == B_WOULD_BLOCK && !header.isTry) {
        // The connection rests, unwatched, until the frame is in the queue; its
        // bytes stay counted while they wait.
        epoll_ctl(fEvents, EPOLL_CTL_DEL, connection.socket, nullptr);
        connection.resting = true;
        connection.waiting = connection.arriving;
        connection.arriving = 0;
        HandOver(Job{key, connection.socket, header, std::move(body), true});
        connection.frame.Reset();
        return true;
    }
    connection.frame.Reset();
    CountArriving(connection);
    return Answer(connection.socket, written);
}

// Must not be called while the writer thread holds a job for this connection, as the job carries
// the bare socket number, which the system could give to another file once closed. Callers pass
// over resting connections for that reason.
void PortPublisher::Close(uint64_t key)
{
    auto found = fConnections.find(key);
    if (found == fConnections.end())
        return;
    Connection& connection = found->second;
    if (!connection.resting)
        epoll_ctl(fEvents, EPOLL_CTL_DEL, connection.socket, nullptr);
    end_connection(connection.socket);
    fHeld -= connection.arriving + connection.waiting;
    sConnections--;
    fConnections.erase(found);
}

void PortPublisher::CloseOverdue()
{
    const Clock::time_point now = Clock::now();
    // Keys are gathered first because closing erases entries from the map being walked.
    std::vector<uint64_t> overdue;
    for (const auto& [key, connection] : fConnections) {
        if (!connection.resting && connection.frame.InProgress()
            && now - connection.frameStart >= kFrameTimeout)
            overdue.push_back(key);
    }
    for (uint64_t key : overdue)
        Close(key);
}

void PortPublisher::TakeFinishedJobs()
{
    std::deque<Job> finished;
    {
        std::lock_guard<std::mutex> guard(fLock);
        finished.swap(fFinished);
    }
    for (const Job& job : finished) {
        auto found = fConnections.find(job.connection);
        if (found == fConnections.end())
            continue;
        Connection& connection = found->second;
        connection.resting = false;
        connection.lastActive = Clock::now();
        fHeld -= connection.waiting;
        connection.waiting = 0;
        if (!job.keep || !watch(fEvents, connection.socket, job.connection)) {
            // The socket is not in the epoll set at this point, and marking it as resting makes
            // Close() skip the removal.
            connection.resting = true;
            Close(job.connection);
        }
    }
}

void PortPublisher::HandOver(Job job)
{
    std::lock_guard<std::mutex> guard(fLock);
    fJobs.push_back(std::move(job));
    // The new thread blocks on fLock until this function returns, and then finds the job already
    // listed.
    if (!fWriterThread.joinable())
        fWriterThread = std::thread(&PortPublisher::WriteWaitingFrames, this);
    fJobsChanged.notify_all();
}

void PortPublisher::WriteWaitingFrames()
{
    std::unique_lock<std::mutex> lock(fLock);
    while (true) {
        fJobsChanged.wait(lock, [&] { return fStopping || !fJobs.empty(); });
        if (fStopping)
            return;
        // Frames handed over meanwhile are looked at after a short while at most.
        const Deadline wake = Deadline::At(std::min(EarliestDeadline(), system_time() + kRecheck));
        lock.unlock();
        fQueue->WaitForRoom(wake);
        lock.lock();
        // Writing comes before expiring, so a frame that finds room just as its deadline passes is
        // queued rather than timed out.
        WriteWhatFits();
        AnswerExpired();
    }
}

bigtime_t PortPublisher::EarliestDeadline() const
{
    bigtime_t earliest = B_INFINITE_TIMEOUT;
    for (const Job& job : fJobs) {
        if (!job.header.infinite)
            earliest = std::min(earliest, job.header.deadline);
    }
    return earliest;
}

// Writes waiting frames in the order they came for as long as there is room; a
// closed or deleted queue answers them all at once.
void PortPublisher::WriteWhatFits()
{
    while (!fJobs.empty()) {
        Job& job = fJobs.front();
        Written written = Write(*fQueue, job.socket, job.header, job.body, Deadline(B_RELATIVE_TIMEOUT, 0));
        // Only the front frame is tried; when it does not fit, those behind it wait too, which
        // keeps the order.
        if (written.status == B_WOULD_BLOCK)
            return;
        const bool keep = Answer(job.socket, written);
        Finish(std::move(job), keep);
        fJobs.pop_front();
    }
}

// A frame whose deadline passed while it waited is answered as a local writer
// would be, whatever frames came before it.
void PortPublisher::AnswerExpired()
{
    const bigtime_t now = system_time();
    // Every job is looked at, since deadlines do not follow arrival order. The connection stays
    // open after a timeout as long as the answer could be sent.
    for (auto job = fJobs.begin(); job != fJobs.end();) {
        if (job->header.infinite || job->header.deadline > now) {
            ++job;
            continue;
        }
        Written timedOut;
        timedOut.status = B_TIMED_OUT;
        const bool keep = Answer(job->socket, timedOut);
        Finish(std::move(*job), keep);
        job = fJobs.erase(job);
    }
}

// Called with fLock held. The writer does not touch the connection table itself; it leaves the key
// and the keep flag for the event thread and wakes it.
void PortPublisher::Finish(Job job, bool keep)
{
    job.keep = keep;
    job.body = {};
    fFinished.push_back(std::move(job));
    Wake();
}

PortPublisher::Written PortPublisher::Write(PortQueue& queue, int socket,
    const port_socket::FrameHeader& header, const std::vector<char>& body, const Deadline& deadline)
{
    Written written;
    // Success is answered before the message becomes readable: an owner that reads
    // it and ends its process at once must not make the writer see a failure.
    written.status = queue.Write(header.code, body.data(), body.size(), deadline, [&] {
        const status_t ok = B_OK;
        written.answered = true;
        written.answerSent = send_now(socket, &ok, sizeof(ok));
    });
    return written;
}

// Each frame must get exactly one status, because the writing side reads one per frame and would
// take a second for the answer to its next write.
bool PortPublisher::Answer(int socket, const Written& written)
{
    if (written.answered)
        return written.answerSent;
    return send_now(socket, &written.status, sizeof(written.status));
}

} // namespace kit::kernel
