/*
 * Hands out port ids and finds entries by id, queue name or socket path, all under one mutex.
 * Lookups return copies of shared pointers, so a caller can keep using a port after another thread
 * has taken it from the table. Searches walk the map in id order and return the lowest match.
 */
#include "support/private/PortTable.h"

#include "support/private/NeverDestroyed.h"
#include "support/private/PortProxy.h"

namespace kit::kernel {

PortTable& PortTable::Default()
{
    static NeverDestroyed<PortTable> siTable;
    return *siTable;
}

port_id PortTable::Add(PortEntry entry)
{
    std::lock_guard<std::mutex> guard(fLock);
    // Stopping here keeps the counter from overflowing; the highest id given out is INT32_MAX - 1.
    if (fNextId == INT32_MAX)
        return B_NO_MORE_PORTS;
    fPorts[fNextId] = std::move(entry);
    return fNextId++;
}

port_id PortTable::Reserve()
{
    std::lock_guard<std::mutex> guard(fLock);
    if (fNextId == INT32_MAX)
        return B_NO_MORE_PORTS;
    // Nothing enters the map, so Get() on this id returns an empty entry.
    return fNextId++;
}

PortEntry PortTable::Get(port_id id) const
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fPorts.find(id);
    return found != fPorts.end() ? found->second : PortEntry{};
}

PortEntry PortTable::Take(port_id id)
{
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fPorts.find(id);
    if (found == fPorts.end())
        return PortEntry{};
    // Moving the entry out before the erase means that its objects are not destroyed while fLock
    // is held.
    PortEntry entry = std::move(found->second);
    fPorts.erase(found);
    return entry;
}

port_id PortTable::FindQueue(const std::string& name) const
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& [id, entry] : fPorts) {
        if (entry.queue != nullptr && entry.queue->Name() == name)
            return id;
    }
    return B_NAME_NOT_FOUND;
}

std::vector<std::string> PortTable::PublishedNames(const std::string& prefix) const
{
    std::vector<std::string> names;
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& [id, entry] : fPorts) {
        // An entry with a publisher must also have a queue, which is used here without a check. An
        // empty prefix matches every name.
        if (entry.publisher != nullptr && entry.queue->Name().rfind(prefix, 0) == 0)
            names.push_back(entry.queue->Name());
    }
    return names;
}

port_id PortTable::FindProxy(const std::string& path) const
{
    std::lock_guard<std::mutex> guard(fLock);
    for (const auto& [id, entry] : fPorts) {
        if (entry.proxy != nullptr && entry.proxy->Path() == path)
            return id;
    }
    return B_NAME_NOT_FOUND;
}

} // namespace kit::kernel
