#pragma once

#include "support/private/PortQueue.h"

#include <map>
#include <memory>
#include <vector>

namespace kit::kernel {

class PortProxy;
class PortPublisher;

// One id of the port table: a queue of this process (published under its name when
// it has one), or a proxy for a named port of another process.
struct PortEntry {
    std::shared_ptr<PortQueue> queue;
    std::shared_ptr<PortPublisher> publisher;
    std::shared_ptr<PortProxy> proxy;
};

// The process's ports by id; ids count up from 1 and are never reused.
class PortTable {
public:
    static PortTable& Default();

    port_id Add(PortEntry entry);
    // An id that no port will ever have, with no port behind it, for what is
    // addressed like a port but reached another way (a looper's queue).
    port_id Reserve();
    // A copy of the entry, empty when there is none.
    PortEntry Get(port_id id) const;
    PortEntry Take(port_id id);
    // A queue of this process with the name, or B_NAME_NOT_FOUND.
    port_id FindQueue(const std::string& name) const;
    // The names of this process's published queues that start with prefix.
    std::vector<std::string> PublishedNames(const std::string& prefix) const;
    // The proxy already made for the port published at path, or B_NAME_NOT_FOUND.
    port_id FindProxy(const std::string& path) const;

private:
    mutable std::mutex fLock;
    port_id fNextId = 1;
    std::map<port_id, PortEntry> fPorts;
};

} // namespace kit::kernel
