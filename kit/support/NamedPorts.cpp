/*
 * Collects port names by prefix, first from this process's table, then from the scan, without
 * sorting them.
 */
#include <support/NamedPorts.h>

#include "support/private/PortScan.h"
#include "support/private/PortTable.h"

namespace kit {

std::vector<std::string> list_named_ports(const char* prefix)
{
    std::string wanted = prefix != nullptr ? prefix : "";
    std::vector<std::string> names = kernel::PortTable::Default().PublishedNames(wanted);
    kernel::scan_published_ports([&](const kernel::PublishedPort& port) {
        // Searching back from index 0 can match only a prefix.
        if (port.hello.name.rfind(wanted, 0) == 0)
            names.push_back(port.hello.name);
        return true;
    });
    return names;
}

} // namespace kit
