/*
 * Carries flattened messages between processes over named ports. A published looper gets a port of
 * its own and a thread that moves what arrives there into the looper's queue. Senders find such a
 * port by name, remember its id and write to it; the same read call also serves threads that wait
 * for a reply. The table of published loopers and the table of found ports have separate mutexes.
 */
#include "app/private/RemotePorts.h"

#include <app/Message.h>
#include <map>
#include <memory>
#include <mutex>
#include <support/OS.h>
#include <unistd.h>
#include <vector>
#include "support/private/KitKeyMaker.h"
#include "support/private/NeverDestroyed.h"

namespace kit::remote {

namespace {

struct Gateway {
    port_id named = -1;
    thread_id reader = -1;
    // Shared ownership keeps the queue valid for the reader thread even after the looper is gone.
    LooperCoreRef core;
};

struct Gateways {
    std::mutex mutex;
    std::map<port_id, std::unique_ptr<Gateway>> byPort;
};

Gateways& gateways()
{
    static NeverDestroyed<Gateways> siGateways;
    return *siGateways;
}

// Ports of other processes found by name, so a stream of sends looks up once.
struct FoundPorts {
    std::mutex mutex;
    std::map<std::pair<team_id, port_id>, port_id> ports;
};

FoundPorts& found_ports()
{
    static NeverDestroyed<FoundPorts> siFound;
    return *siFound;
}

// Only successful lookups are remembered, so a port that appears later is still found. With fresh,
// the remembered id is dropped first and the name looked up again.
port_id find_remote(team_id team, port_id port, bool fresh)
{
    FoundPorts& f = found_ports();
    std::lock_guard lock(f.mutex);
    auto key = std::make_pair(team, port);
    if (!fresh) {
        auto known = f.ports.find(key);
        if (known != f.ports.end())
            return known->second;
    }
    f.ports.erase(key);
    port_id found = find_port(port_name(team, port).c_str());
    if (found >= 0)
        f.ports[key] = found;
    return found;
}

uint32 timeout_flags(bigtime_t timeout)
{
    return timeout == B_INFINITE_TIMEOUT ? 0 : B_RELATIVE_TIMEOUT;
}

// The flattened form carries the return address and flags but not the obligation, so it is armed
// again here, before the queue takes the message.
void arm_if_waiting(BMessage& message)
{
    MessageRouting& routing = message.Routing(kit::kit_key());
    if (routing.sourceWaiting && !routing.replied)
        routing.obligation.Arm(routing.replyTeam, routing.replyPort, routing.replyToken);
}

status_t read_gateway(void* data)
{
    Gateway* gateway = static_cast<Gateway*>(data);
    for (;;) {
        auto message = std::make_unique<BMessage>();
        status_t status = read(gateway->named, message.get(), B_INFINITE_TIMEOUT);
        // The bad message has already been consumed, so skipping it keeps one malformed message
        // from ending the thread.
        if (status == B_BAD_DATA)
            continue;
        // Deleting the named port makes the read fail, which is how unpublish_looper ends this
        // loop.
        if (status != B_OK)
            break;
        arm_if_waiting(*message);
        if (gateway->core->queue.Push(kit::kit_key(), message, B_INFINITE_TIMEOUT, false) != B_OK)
            break;
    }
    return B_OK;
}

} // namespace

team_id this_team()
{
    static const team_id siTeam = getpid();
    return siTeam;
}

std::string port_name(team_id team, port_id port)
{
    return "kit:" + std::to_string(team) + ":" + std::to_string(port);
}

status_t publish_looper(const LooperCoreRef& core)
{
    Gateways& g = gateways();
    std::lock_guard lock(g.mutex);
    if (g.byPort.count(core->port) != 0)
        return B_OK;
    auto gateway = std::make_unique<Gateway>();
    gateway->core = core;
    gateway->named = create_port(core->capacity, port_name(this_team(), core->port).c_str());
    if (gateway->named < 0)
        return gateway->named;
    // The thread keeps this raw pointer. It stays valid when the unique_ptr moves into the map,
    // and unpublish_looper frees the gateway only after the thread has ended.
    gateway->reader = spawn_thread(read_gateway, "kit port gateway", B_NORMAL_PRIORITY, gateway.get());
    if (gateway->reader < 0) {
        delete_port(gateway->named);
        return gateway->reader;
    }
    resume_thread(gateway->reader);
    g.byPort[core->port] = std::move(gateway);
    return B_OK;
}

void unpublish_looper(port_id port)
{
    std::unique_ptr<Gateway> gateway;
    {
        Gateways& g = gateways();
        std::lock_guard lock(g.mutex);
        auto found = g.byPort.find(port);
        if (found == g.byPort.end())
            return;
        gateway = std::move(found->second);
        g.byPort.erase(found);
    }
    // Done outside the lock, so other loopers can be published while this one waits for its
    // reader.
    delete_port(gateway->named);
    status_t ignored;
    wait_for_thread(gateway->reader, &ignored);
}

status_t write(team_id team, port_id port, const BMessage& message, bigtime_t timeout)
{
    ssize_t size = message.FlattenedSize();
    if (size < 0)
        return status_t(size);
    std::vector<char> buffer(size);
    status_t status = message.Flatten(buffer.data(), size);
    if (status != B_OK)
        return status;
    // A remembered id may belong to a port that has since been deleted. If writing to id 12 for
    // team 300, port 7 gives B_BAD_PORT_ID, the second pass forgets 12 and looks up "kit:300:7"
    // again.
    for (bool fresh : {false, true}) {
        port_id target = find_remote(team, port, fresh);
        if (target < 0)
            return B_BAD_PORT_ID;
        status = write_port_etc(target, kMessageCode, buffer.data(), buffer.size(),
            timeout_flags(timeout), timeout);
        if (status != B_BAD_PORT_ID)
            return status;
    }
    return status;
}

bool reachable(team_id team, port_id port)
{
    return find_remote(team, port, true) >= 0;
}

status_t read(port_id port, BMessage* message, bigtime_t timeout)
{
    // Only this call waits with the timeout; read_port then takes the message that is already
    // there, which relies on the port having a single reader.
    ssize_t size = port_buffer_size_etc(port, timeout_flags(timeout), timeout);
    if (size < 0)
        return status_t(size);
    std::vector<char> buffer(size);
    int32 code = 0;
    ssize_t got = read_port(port, &code, buffer.data(), buffer.size());
    if (got < 0)
        return status_t(got);
    if (code != kMessageCode || message->Unflatten(buffer.data(), got) != B_OK)
        return B_BAD_DATA;
    return B_OK;
}

} // namespace kit::remote
