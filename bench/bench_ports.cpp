/*
 * Times a write and a read on one thread, a ping-pong between two threads, a write through a
 * published port's socket, a looper's answer to a message, and a thread lookup by name. A static
 * object points XDG_RUNTIME_DIR at a fresh temporary folder before the benchmarks run. Those that
 * need a socket take whatever entry the socket folder holds, so they delete their port before
 * returning. Round trips between threads, sockets and loopers are also timed one by one for
 * percentiles.
 */
#include <app/Looper.h>
#include <app/Message.h>
#include <app/Messenger.h>
#include <support/OS.h>

#include "support/private/PortProxy.h"
#include "support/private/PortSocket.h"

#include "Percentiles.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Benchmarks publish sockets in a folder of their own, removed at the end.
class RuntimeFolder {
public:
    RuntimeFolder()
    {
        // mkdtemp writes the unique name over the six X's in place, so pattern holds the real path
        // afterwards. On failure fPath stays empty and the environment is left as it was.
        std::string pattern = std::filesystem::temp_directory_path() / "kit-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            fPath = pattern;
            setenv("XDG_RUNTIME_DIR", fPath.c_str(), 1);
        }
    }
    ~RuntimeFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }

private:
    std::string fPath;
};

RuntimeFolder sFolder;

void BM_LocalWriteRead(benchmark::State& state)
{
    port_id port = create_port(100, nullptr);
    std::vector<char> bytes(size_t(state.range(0)), 'x');
    int32 code;
    for (auto _ : state) {
        // The queue has room for 100 messages and holds at most one here, so one thread can do
        // both calls without waiting.
        write_port(port, 1, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(read_port(port, &code, bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(int64(state.iterations()) * state.range(0));
    delete_port(port);
}
BENCHMARK(BM_LocalWriteRead)->Arg(64)->Arg(4096);

status_t echo(void* data)
{
    auto* ports = static_cast<port_id*>(data);
    char buffer[64];
    int32 code;
    // Code 0 is the order to stop, and a failed read ends the loop too. The answer has 64 bytes
    // whatever length came in.
    while (read_port(ports[0], &code, buffer, sizeof(buffer)) >= 0 && code != 0)
        write_port(ports[1], code, buffer, 64);
    return B_OK;
}

void BM_ThreadPingPong(benchmark::State& state)
{
    port_id ports[2] = {create_port(10, nullptr), create_port(10, nullptr)};
    thread_id thread = spawn_thread(echo, "echo", B_NORMAL_PRIORITY, ports);
    resume_thread(thread);
    char buffer[64] = {};
    int32 code;
    bench::Latencies latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write_port(ports[0], 1, buffer, sizeof(buffer));
        read_port(ports[1], &code, buffer, sizeof(buffer));
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    latencies.Report(state);
    // An empty message with code 0 ends echo. The thread must be gone before this function
    // returns, because it reads the ports array on this stack.
    write_port(ports[0], 0, nullptr, 0);
    wait_for_thread(thread, nullptr);
    delete_port(ports[0]);
    delete_port(ports[1]);
}
BENCHMARK(BM_ThreadPingPong);

// A write through the socket of a published port, as another process makes it.
void BM_RemoteWrite(benchmark::State& state)
{
    port_id port = create_port(100, "bench target");
    std::string folder = kit::kernel::port_socket::folder();
    std::string path;
    // Keeps the last entry the iterator yields, which is this port's socket only while no other
    // port is published.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        path = entry.path();
    kit::kernel::port_socket::Hello hello;
    bool stale = false;
    int socket = kit::kernel::port_socket::connect_to(path, &hello, &stale);
    close(socket);
    kit::kernel::PortProxy proxy(path, hello);
    std::vector<char> bytes(size_t(state.range(0)), 'x');
    int32 code;
    bench::Latencies latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        proxy.Write(1, bytes.data(), bytes.size(), kit::kernel::Deadline::Infinite());
        // Reading on the same thread makes the figure end when the bytes have arrived, and keeps
        // the queue from filling up.
        read_port(port, &code, bytes.data(), bytes.size());
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    latencies.Report(state);
    state.SetBytesProcessed(int64(state.iterations()) * state.range(0));
    delete_port(port);
}
BENCHMARK(BM_RemoteWrite)->Arg(64)->Arg(65536);

// A looper that answers every message.
class Answerer : public BLooper {
public:
    Answerer() : BLooper("answerer") {}
    void MessageReceived(BMessage* message) override { message->SendReply('answ'); }
};

// Peers of this user that attack a published port of this process: some hold
// connections open and idle, others feed one byte at a time of 16 MiB frames.
class Attack {
public:
    explicit Attack(const std::string& path)
    {
        fThread = std::thread([this, path] { Run(path); });
    }
    ~Attack()
    {
        // The join must come before the closing: Run appends to fSockets without a lock, so the
        // list may be read here only once the thread has ended.
        fStop = true;
        fThread.join();
        for (int socket : fSockets)
            close(socket);
    }

private:
    void Run(const std::string& path)
    {
        kit::kernel::port_socket::FrameHeader header;
        header.size = 16 * 1024 * 1024;
        const std::vector<char> start = kit::kernel::port_socket::encode_frame_header(header);
        std::vector<int> dripping;
        // Of 1064 attempts, those at 0, 16 and so on up to 1056 also send a frame header, so at
        // most 67 connections drip and the others stay idle. Checking fStop lets the destructor
        // cut the build-up short.
        for (int i = 0; i < 1064 && !fStop; i++) {
            kit::kernel::port_socket::Hello hello;
            bool stale = false;
            int socket = kit::kernel::port_socket::connect_to(path, &hello, &stale);
            if (socket < 0)
                continue;
            fSockets.push_back(socket);
            if (i % 16 == 0 && send(socket, start.data(), start.size(), MSG_NOSIGNAL) > 0)
                dripping.push_back(socket);
        }
        while (!fStop) {
            // At one byte every 20 ms a 16 MiB frame would take about 93 hours, so none completes
            // during a run. MSG_DONTWAIT keeps a full socket from holding up the others, and
            // MSG_NOSIGNAL keeps a closed one from raising SIGPIPE.
            for (int socket : dripping)
                send(socket, "d", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            snooze(20000);
        }
    }

    std::atomic<bool> fStop{false};
    std::vector<int> fSockets;
    std::thread fThread;
};

// The round trip of a message to a looper of this process and its answer,
// while peers attack one of its published ports (goal: 5 ms p99).
void BM_OwnLooperRoundTripWhileAttacked(benchmark::State& state)
{
    port_id port = create_port(100, "attacked port");
    std::string path;
    for (const auto& entry : std::filesystem::directory_iterator(kit::kernel::port_socket::folder()))
        path = entry.path();
    auto* answerer = new Answerer;
    answerer->Run();
    BMessenger messenger(answerer);
    std::unique_ptr<Attack> attack;
    // Argument 0 gives the undisturbed figure to compare with. With 1, the first round trips run
    // while connections are still being opened.
    if (state.range(0) != 0)
        attack = std::make_unique<Attack>(path);
    bench::Latencies latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        BMessage question('ques'), answer;
        messenger.SendMessage(&question, &answer);
        latencies.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    latencies.Report(state);
    attack.reset();
    // Quit needs the looper locked and deletes it, so there is no delete here.
    answerer->Lock();
    answerer->Quit();
    delete_port(port);
}
BENCHMARK(BM_OwnLooperRoundTripWhileAttacked)->Arg(0)->Arg(1)->UseRealTime()->MinTime(3);

void BM_FindThreadByName(benchmark::State& state)
{
    // The semaphore starts at 0, so the 50 threads stay blocked and can be found during the
    // timing. Deleting it makes their acquire_sem return an error, which ends them.
    sem_id gate = create_sem(0, "gate");
    std::vector<thread_id> threads;
    for (int i = 0; i < 50; i++) {
        std::string name = "looper thread " + std::to_string(i);
        threads.push_back(spawn_thread([](void* sem) {
            return acquire_sem(sem_id(reinterpret_cast<intptr_t>(sem)));
        }, name.c_str(), B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(gate))));
        resume_thread(threads.back());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(find_thread("looper thread 49"));
    delete_sem(gate);
    for (thread_id thread : threads)
        wait_for_thread(thread, nullptr);
}
BENCHMARK(BM_FindThreadByName);

} // namespace
