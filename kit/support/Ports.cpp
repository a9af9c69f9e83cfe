/*
 * Carries out the port calls on entries of the process-wide PortTable. An entry holds either a
 * queue, for a port created here, or a proxy, for another process's port that find_port came
 * across; a named port may also have a publisher. Calls that take an id look up its entry, then
 * forward to the queue or, for writing and port information, to the proxy. An id without an entry
 * gives B_BAD_PORT_ID.
 */
#include <support/OS.h>

#include "support/private/KernelName.h"
#include "support/private/PortProxy.h"
#include "support/private/PortPublisher.h"
#include "support/private/PortScan.h"
#include "support/private/PortTable.h"

#include <unistd.h>

using kit::kernel::Deadline;
using kit::kernel::PortEntry;
using kit::kernel::PortTable;

namespace {

// Ids of 0 or below give an empty entry without a lookup, so an error code passed on as a port id
// ends as B_BAD_PORT_ID. The entry is returned by value and shares ownership of its queue or
// proxy, which keeps that object alive during a call even if another thread deletes the port.
PortEntry entry_of(port_id port)
{
    return port > 0 ? PortTable::Default().Get(port) : PortEntry{};
}

port_id proxy_for(const kit::kernel::PublishedPort& published)
{
    // One proxy serves each published path, so finding the same port again returns the same id
    // instead of filling the table with duplicates.
    port_id existing = PortTable::Default().FindProxy(published.path);
    if (existing > 0)
        return existing;
    PortEntry entry;
    entry.proxy = std::make_shared<kit::kernel::PortProxy>(published.path, published.hello);
    return PortTable::Default().Add(std::move(entry));
}

} // namespace

port_id create_port(int32 capacity, const char* name)
{
    if (capacity <= 0 || capacity > kit::kernel::PortQueue::kMaxCapacity)
        return B_BAD_VALUE;
    PortEntry entry;
    entry.queue = std::make_shared<kit::kernel::PortQueue>(capacity, kit::kernel::kernel_name(name, "unnamed port"));
    // A port without a name cannot be found, so only named ones are published.
    // Publishing may fail (no safe folder); the port then still works here.
    if (name != nullptr && name[0] != '\0')
        entry.publisher = kit::kernel::PortPublisher::Publish(entry.queue);
    return PortTable::Default().Add(std::move(entry));
}

// This process's own port of that name first, else one published by another
// process of the user, reached through a proxy.
port_id find_port(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    // Passes the name through kernel_name as create_port does, so both sides are compared in the
    // same form.
    std::string wanted = kit::kernel::kernel_name(name, "");
    port_id local = PortTable::Default().FindQueue(wanted);
    if (local > 0)
        return local;
    port_id found = B_NAME_NOT_FOUND;
    kit::kernel::scan_published_ports([&](const kit::kernel::PublishedPort& published) {
        // Returning true goes on to the next port; false ends the scan at the first match.
        if (published.hello.name != wanted)
            return true;
        found = proxy_for(published);
        return false;
    });
    return found;
}

status_t write_port(port_id port, int32 code, const void* buffer, size_t bufferSize)
{
    return write_port_etc(port, code, buffer, bufferSize, 0, 0);
}

status_t write_port_etc(port_id port, int32 code, const void* buffer, size_t bufferSize,
    uint32 flags, bigtime_t timeout)
{
    PortEntry entry = entry_of(port);
    Deadline deadline(flags, timeout);
    if (entry.queue != nullptr)
        return entry.queue->Write(code, buffer, bufferSize, deadline);
    if (entry.proxy != nullptr)
        return entry.proxy->Write(code, buffer, bufferSize, deadline);
    return B_BAD_PORT_ID;
}

ssize_t read_port(port_id port, int32* code, void* buffer, size_t bufferSize)
{
    return read_port_etc(port, code, buffer, bufferSize, 0, 0);
}

ssize_t read_port_etc(port_id port, int32* code, void* buffer, size_t bufferSize, uint32 flags,
    bigtime_t timeout)
{
    PortEntry entry = entry_of(port);
    // Tested before the queue, because a proxy entry has no queue and would otherwise be reported
    // as a bad id.
    if (entry.proxy != nullptr)
        return B_NOT_ALLOWED;
    if (entry.queue == nullptr)
        return B_BAD_PORT_ID;
    return entry.queue->Read(code, buffer, bufferSize, Deadline(flags, timeout));
}

ssize_t port_buffer_size(port_id port)
{
    return port_buffer_size_etc(port, 0, 0);
}

ssize_t port_buffer_size_etc(port_id port, uint32 flags, bigtime_t timeout)
{
    PortEntry entry = entry_of(port);
    if (entry.proxy != nullptr)
        return B_NOT_ALLOWED;
    if (entry.queue == nullptr)
        return B_BAD_PORT_ID;
    return entry.queue->NextSize(Deadline(flags, timeout));
}

ssize_t port_count(port_id port)
{
    PortEntry entry = entry_of(port);
    if (entry.proxy != nullptr)
        return B_NOT_ALLOWED;
    if (entry.queue == nullptr)
        return B_BAD_PORT_ID;
    return entry.queue->Count();
}

status_t get_port_info(port_id port, port_info* info)
{
    if (info == nullptr)
        return B_BAD_VALUE;
    PortEntry entry = entry_of(port);
    if (entry.queue == nullptr && entry.proxy == nullptr)
        return B_BAD_PORT_ID;
    *info = port_info{};
    info->port = port;
    if (entry.queue != nullptr) {
        info->team = getpid();
        kit::kernel::copy_kernel_name(info->name, entry.queue->Name());
        entry.queue->Info(info);
    } else {
        // Only the owner, name and capacity are filled in for a proxy; its queue_count and
        // total_count stay 0 from the reset above.
        info->team = entry.proxy->Owner();
        kit::kernel::copy_kernel_name(info->name, entry.proxy->Name());
        info->capacity = entry.proxy->Capacity();
    }
    return B_OK;
}

status_t close_port(port_id port)
{
    PortEntry entry = entry_of(port);
    if (entry.proxy != nullptr)
        return B_NOT_ALLOWED;
    if (entry.queue == nullptr)
        return B_BAD_PORT_ID;
    // The entry stays in the table, so the id remains valid for draining the queue until
    // delete_port is called.
    return entry.queue->Close();
}

// Deleting a proxy only forgets it here; the other process's port lives on.
status_t delete_port(port_id port)
{
    // Takes the entry out of the table first, so new calls no longer find the port while its queue
    // and publisher are being shut down.
    PortEntry entry = port > 0 ? PortTable::Default().Take(port) : PortEntry{};
    if (entry.queue == nullptr && entry.proxy == nullptr)
        return B_BAD_PORT_ID;
    if (entry.queue != nullptr)
        entry.queue->Delete();
    // There is no publisher for an unnamed port, a proxy, or a port whose publishing failed.
    if (entry.publisher != nullptr)
        entry.publisher->Stop();
    return B_OK;
}
