#pragma once

#include "support/private/PortSocket.h"

#include <functional>

namespace kit::kernel {

struct PublishedPort {
    std::string path;
    port_socket::Hello hello;
};

// Visits the live published ports of the user's other processes, in the order of
// their socket files, until visit returns false. Sockets of dead processes are
// removed on the way.
void scan_published_ports(const std::function<bool(const PublishedPort&)>& visit);

} // namespace kit::kernel
