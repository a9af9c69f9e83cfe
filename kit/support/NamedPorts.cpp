#include <support/NamedPorts.h>

#include "support/private/PortScan.h"
#include "support/private/PortTable.h"

namespace kit {

std::vector<std::string> list_named_ports(const char* prefix)
{
    std::string wanted = prefix != nullptr ? prefix : "";
    std::vector<std::string> names = PortTable::Default().PublishedNames(wanted);
    scan_published_ports([&](const PublishedPort& port) {
        if (port.hello.name.rfind(wanted, 0) == 0)
            names.push_back(port.hello.name);
        return true;
    });
    return names;
}

} // namespace kit
